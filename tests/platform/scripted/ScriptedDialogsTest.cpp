/*
 * Checks the scripted dialogs against a real QMenu and against themselves: what gets chosen and
 * triggered, what gets recorded, and which misuse fails a test. Failures that are meant to happen
 * are caught with EXPECT_NONFATAL_FAILURE, which wants exactly one failure containing the given
 * text.
 */
#include "platform/scripted/ScriptedDialogs.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

class ScriptedDialogsMenu : public testing::Test {
protected:
    // Builds three entries and a separator. Only Reset counts its triggers, so m_resets tells a
    // real trigger from a mere returned pointer.
    void SetUp() override
    {
        m_menu.setTitle("&Traymenu");
        m_maximize = m_menu.addAction("Ma&ximize");
        m_menu.addSeparator();
        m_reset = m_menu.addAction("Reset &Alert");
        QObject::connect(m_reset, &QAction::triggered, [this] { ++m_resets; });
        m_exit = m_menu.addAction("E&xit");
    }

    ScriptedDialogs m_dialogs;
    QMenu m_menu;
    QAction* m_maximize = nullptr;
    QAction* m_reset = nullptr;
    QAction* m_exit = nullptr;
    int m_resets = 0;
};

TEST_F(ScriptedDialogsMenu, ChoosesAndTriggersTheEntryByItsTextWithoutMnemonics)
{
    m_maximize->setEnabled(false);
    m_dialogs.queuePopup(QString("Reset Alert"));
    EXPECT_EQ(m_dialogs.PopupMenu(nullptr, m_menu), m_reset);
    EXPECT_EQ(m_resets, 1);

    ASSERT_EQ(m_dialogs.calls().size(), 1u);
    const auto& call = m_dialogs.calls()[0];
    EXPECT_EQ(call.kind, ScriptedDialogs::Kind::Popup);
    EXPECT_EQ(call.title, "Traymenu");
    // Three, not four: the separator is left out. The disabled entry is still listed.
    ASSERT_EQ(call.menu.size(), 3u);
    EXPECT_EQ(call.menu[0].text, "Maximize");
    EXPECT_FALSE(call.menu[0].enabled);
}

TEST_F(ScriptedDialogsMenu, DismissedMenuChoosesNothingAfterWhatRanWhileOpen)
{
    int ranWhileOpen = 0;
    // With no entry to choose, the action must still run once.
    m_dialogs.queuePopup(std::nullopt, [&] { ++ranWhileOpen; });
    EXPECT_EQ(m_dialogs.PopupMenu(nullptr, m_menu), nullptr);
    EXPECT_EQ(ranWhileOpen, 1);
    EXPECT_EQ(m_resets, 0);
}

TEST_F(ScriptedDialogsMenu, EntryThatCannotBeChosenFails)
{
    m_maximize->setEnabled(false);
    m_dialogs.queuePopup(QString("Maximize"));
    // The inner EXPECT_EQ has to pass, as a second failure would break the outer check.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(m_dialogs.PopupMenu(nullptr, m_menu), nullptr), "it is disabled");
    m_dialogs.queuePopup(QString("Properties..."));
    EXPECT_NONFATAL_FAILURE(m_dialogs.PopupMenu(nullptr, m_menu), "has no entry \"Properties...\"");
    // The two failed choices above used up their answers, so this call finds the queue empty.
    EXPECT_NONFATAL_FAILURE(m_dialogs.PopupMenu(nullptr, m_menu), "Unexpected pop-up menu");
}

TEST(ScriptedDialogs, FileAndBrowserDialogsAnswerFromTheirOwnQueues)
{
    ScriptedDialogs dialogs;
    // Queued in another order than the dialogs are opened below, which shows that each kind has
    // its own queue.
    dialogs.queueSaveFile(QString("/tmp/report.txt"));
    dialogs.queueComputer(std::nullopt);
    dialogs.queueOpenFile(QString("/tmp/alarm.wav"));

    FileDialogRequest open;
    open.title = "Select File:";
    open.filter = "Soundfiles (*.wav)|*.wav";
    EXPECT_EQ(dialogs.GetOpenFileName(nullptr, open), QString("/tmp/alarm.wav"));
    EXPECT_EQ(dialogs.BrowseForComputer(nullptr, "Select Computer :   ", {"SERVER1"}), std::nullopt);
    EXPECT_EQ(dialogs.GetSaveFileName(nullptr, {}), QString("/tmp/report.txt"));
    // Nothing was queued for folders, and answers left for other kinds would not be used.
    EXPECT_NONFATAL_FAILURE(dialogs.BrowseForFolder(nullptr, "Choose Folder:"),
                            "Unexpected folder browser \"Choose Folder:\"");

    // The folder call counts as well, since recording comes before the search for an answer.
    ASSERT_EQ(dialogs.calls().size(), 4u);
    EXPECT_EQ(dialogs.calls()[0].request.filter, "Soundfiles (*.wav)|*.wav");
    EXPECT_EQ(dialogs.calls()[1].computers, QStringList{"SERVER1"});
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}

} // namespace
} // namespace wl::platform
