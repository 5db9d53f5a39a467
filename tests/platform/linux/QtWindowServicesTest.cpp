/*
 * Exercises the Qt message boxes, dialogs, tray icon and timer service on a live QApplication.
 * Modal calls block their caller in a nested event loop, so those tests first arm whenModalOpens,
 * whose polling timer runs inside that loop, checks the open window and answers it; only then does
 * the blocking call return its result to the test. Notices are not modal and are found among the
 * application's top-level widgets instead. The filter and tip conversions are plain comparisons of
 * text. The timer test installs its service through a PlatformScope before it creates the
 * WindowTimer that depends on it.
 */
#include "platform/Platform.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/QtMessageBoxes.h"
#include "platform/linux/QtTimerService.h"
#include "platform/linux/QtTrayIcon.h"
#include "platform/ui/WindowTimer.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

using wl::testing::waitUntil;

// Runs act on the modal window once it is open; gives up after the wait bound so that no test hangs.
void whenModalOpens(std::function<void(QWidget*)> act)
{
    // The poll must be armed before the blocking call, because the caller gets no further turn
    // until the window closes. The deadline counts from here, not from the moment the nested event
    // loop starts.
    auto* poll = new QTimer(qApp);
    auto started = std::make_shared<QDeadlineTimer>(WaitBoundMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), started] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && !started->hasExpired())
            return;
        // Stopping first keeps act from being entered a second time if it lets events run.
        // Deletion is deferred because this lambda belongs to the timer's own connection and is
        // still executing.
        poll->stop();
        poll->deleteLater();
        if (modal) {
            act(modal);
            // A failed ASSERT inside act leaves only act, so the window may still be open here.
            // Closing it lets the blocked call return, and the test ends with a failure instead of
            // hanging.
            if (QApplication::activeModalWidget() == modal) {
                ADD_FAILURE() << "the modal window stayed open";
                modal->close();
            }
        } else {
            ADD_FAILURE() << "no modal window opened";
        }
    });
    poll->start(5);
}

// One style number with the user's answer, and the icon, button count, default button and result
// code expected for it.
struct BoxCase {
    const char* name;
    int style;
    QMessageBox::StandardButton click; // NoButton: the close box
    int result;
    QMessageBox::Icon icon;
    int buttons;
    QMessageBox::StandardButton defaultButton;

    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class QtMessageBoxStyle : public ::testing::TestWithParam<BoxCase> {};

// The answer is given from inside MsgBox: the lambda checks the box and then clicks or closes it,
// which lets MsgBox return the code compared at the end. Capturing c by reference is sound because
// the parameter outlives that call.
TEST_P(QtMessageBoxStyle, ShowsTheStyleAndAnswersWithTheResultCode)
{
    const BoxCase& c = GetParam();
    whenModalOpens([&c](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Wardline");
        // The markup and the runs of spaces must come through as literal characters; rich text
        // would turn the tags into bold type and collapse the spaces.
        EXPECT_EQ(box->text(), "<b>Server1</b> failed.   Error  5");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->buttons().size(), c.buttons);
        EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
        if (c.click == QMessageBox::NoButton)
            box->close();
        else
            box->button(c.click)->click();
    });
    QtMessageBoxes boxes;
    EXPECT_EQ(boxes.MsgBox("<b>Server1</b> failed.   Error  5", c.style, "Wardline"), c.result);
}

// Rows that differ in one respect isolate one rule. 33 and 33 + 256 show the same two buttons, but
// the second makes Cancel the default. The close box answers OK when OK is the sole button and
// Cancel when the box has a Cancel button, as with 35.
INSTANTIATE_TEST_SUITE_P(
    Styles, QtMessageBoxStyle,
    ::testing::Values(
        BoxCase{"Plain", 0, QMessageBox::Ok, mb::OK, QMessageBox::NoIcon, 1, QMessageBox::Ok},
        BoxCase{"PlainClosed", 0, QMessageBox::NoButton, mb::OK, QMessageBox::NoIcon, 1, QMessageBox::Ok},
        BoxCase{"Critical", 16, QMessageBox::Ok, mb::OK, QMessageBox::Critical, 1, QMessageBox::Ok},
        BoxCase{"Exclamation", 48, QMessageBox::Ok, mb::OK, QMessageBox::Warning, 1, QMessageBox::Ok},
        BoxCase{"Information", 64, QMessageBox::Ok, mb::OK, QMessageBox::Information, 1, QMessageBox::Ok},
        BoxCase{"QuestionOkCancelOk", 33, QMessageBox::Ok, mb::OK, QMessageBox::Question, 2, QMessageBox::Ok},
        BoxCase{"QuestionOkCancelCancel", 33, QMessageBox::Cancel, mb::Cancel, QMessageBox::Question, 2,
                QMessageBox::Ok},
        BoxCase{"SecondButtonDefault", 33 + 256, QMessageBox::Ok, mb::OK, QMessageBox::Question, 2,
                QMessageBox::Cancel},
        BoxCase{"YesNoCancelYes", 35, QMessageBox::Yes, mb::Yes, QMessageBox::Question, 3, QMessageBox::Yes},
        BoxCase{"YesNoCancelClosed", 35, QMessageBox::NoButton, mb::Cancel, QMessageBox::Question, 3, QMessageBox::Yes},
        BoxCase{"YesNoNo", 36, QMessageBox::No, mb::No, QMessageBox::Question, 2, QMessageBox::Yes}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// A notice returns at once and stays on screen, not modal; its text while it is open is not shown twice, and
// once it is closed the next one shows again.
TEST(QtMessageBoxes, NoticeReturnsAtOnceAndShowsOnce)
{
    // Visibility is part of the test because a closed box can remain a top-level widget until its
    // deferred deletion is carried out.
    const auto notices = [] {
        QList<QMessageBox*> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                shown << box;
        }
        return shown;
    };
    QtMessageBoxes boxes;
    boxes.Notice(" Error  70  occured:   Permission denied", mb::Critical, "Wardline");
    ASSERT_EQ(notices().size(), 1);
    QMessageBox* box = notices().first();
    EXPECT_EQ(box->text(), " Error  70  occured:   Permission denied");
    EXPECT_EQ(box->windowTitle(), "Wardline");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "above the windows that come after it";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    boxes.Notice(" Error  70  occured:   Permission denied", mb::Critical, "Wardline");
    EXPECT_EQ(notices().size(), 1);
    boxes.Notice("Windows Sockets error occurred in Cleanup.", mb::Exclamation, "Wardline");
    EXPECT_EQ(notices().size(), 2);

    // The loop walks a list taken beforehand, so boxes that vanish on the click do not disturb it.
    for (QMessageBox* open : notices())
        open->button(QMessageBox::Ok)->click();
    // No event loop runs at this point, so pending deferred deletions are delivered by hand before
    // the same text is tried again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notices().isEmpty());
    boxes.Notice(" Error  70  occured:   Permission denied", mb::Critical, "Wardline");
    ASSERT_EQ(notices().size(), 1);
    // The last notice is closed too, since a box left open would be counted by a later search of
    // the top-level widgets.
    notices().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A filter in the Windows form, description and patterns alternating between bars, with the Qt
// form expected from it.
struct FilterCase {
    const char* name;
    const char* windows;
    const char* qt;

    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class QtDialogsFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtDialogsFilter, BecomesQtsForm)
{
    EXPECT_EQ(QtDialogs::qtFilter(GetParam().windows), GetParam().qt);
}

// Patterns already given in the description's parentheses are not added twice, while "Logs
// (daily)" holds none there and gets " (*.log)" appended. Semicolons between patterns become
// spaces, *.* becomes *, and a trailing bar adds no empty entry.
INSTANTIATE_TEST_SUITE_P(
    Filters, QtDialogsFilter,
    ::testing::Values(FilterCase{"SoundAndAll", "Sound (*.wav)|*.wav|All files (*.*)|*.*",
                                 "Sound (*.wav);;All files (*)"},
                      FilterCase{"DescriptionWithoutPatterns", "Textfile|*.txt", "Textfile (*.txt)"},
                      FilterCase{"SeveralPatterns", "Media (*.wav;*.mid)|*.wav;*.mid", "Media (*.wav *.mid)"},
                      FilterCase{"WordsInParentheses", "Logs (daily)|*.log", "Logs (daily) (*.log)"},
                      FilterCase{"TrailingSeparator", "Textfile (*.txt)|*.txt|", "Textfile (*.txt)"},
                      FilterCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Both ways out are covered: OK with row 1 gives the second name, SERVER2, while Cancel gives
// nothing even though row 0 is selected.
TEST(QtDialogs, ComputerBrowserReturnsTheChosenNameOrNothing)
{
    QtDialogs dialogs;
    const QStringList computers{"SERVER1", "SERVER2"};
    whenModalOpens([](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>();
        auto* ok = modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(list && ok);
        EXPECT_EQ(modal->windowTitle(), "Select Computer :   ");
        // OK stays disabled until a row is current, so the dialog cannot be accepted without a
        // name.
        EXPECT_FALSE(ok->isEnabled());
        list->setCurrentRow(1);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_EQ(dialogs.BrowseForComputer(nullptr, "Select Computer :   ", computers), QString("SERVER2"));

    whenModalOpens([](QWidget* modal) {
        modal->findChild<QListWidget*>()->setCurrentRow(0);
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(dialogs.BrowseForComputer(nullptr, "Select Computer :   ", computers), std::nullopt);
}

// Add, modify and delete depend on whether the icon is shown: modify and delete fail without it,
// and a second add fails but leaves the shown icon in place.
TEST(QtTrayIcon, AddsOnceModifiesWhileShownAndRemoves)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    TrayIconData data;
    data.icon = QIcon(pixmap);
    // The tip imitates a fixed-size text field: the text, a null character, then filler. shownTip
    // is expected to cut at the null and drop trailing spaces, yet keep the leading one.
    data.tip = QStringLiteral(" Wardline ") + QChar(u'\0') + QString(52, QLatin1Char(' '));

    QtTrayIcon icon;
    EXPECT_FALSE(icon.Shell_NotifyIconA(tray::NIM_MODIFY, data));
    EXPECT_TRUE(icon.Shell_NotifyIconA(tray::NIM_ADD, data));
    EXPECT_TRUE(icon.visible());
    EXPECT_FALSE(icon.Shell_NotifyIconA(tray::NIM_ADD, data));
    EXPECT_TRUE(icon.visible());
    EXPECT_TRUE(icon.Shell_NotifyIconA(tray::NIM_MODIFY, data));
    EXPECT_TRUE(icon.Shell_NotifyIconA(tray::NIM_DELETE, data));
    EXPECT_FALSE(icon.visible());
    EXPECT_FALSE(icon.Shell_NotifyIconA(tray::NIM_DELETE, data));

    EXPECT_EQ(QtTrayIcon::shownTip(data.tip), " Wardline");
    EXPECT_EQ(QtTrayIcon::shownTip("no field  "), "no field");
}

// The first tick waits inside its handler, at depth 1, until the second tick arrives and raises
// the depth to 2. Later ticks do not wait, so the depth never exceeds 2; a service that held back
// a timer while its handler runs would leave it at 1.
TEST(QtTimerService, TicksAndEntersItsHandlerAgainFromANestedEventLoop)
{
    QtTimerService service;
    Platform platform;
    // The service is registered before the WindowTimer is created, and being declared earlier it
    // also outlives the timer.
    platform.ui.timers = &service;
    PlatformScope scope(platform);

    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    WindowTimer timer(nullptr, [&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        // The first tick lets events run until the timer comes again (some 5 ms later).
        if (ticks == 1)
            waitUntil([&] { return ticks > 1; });
        --depth;
    });
    timer.setInterval(5);
    timer.setEnabled(true);
    waitUntil([&] { return ticks >= 2; });
    timer.setEnabled(false);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(deepest, 2);

    // While a timer of the same interval ticks three times, the stopped one does not tick.
    const int stoppedAt = ticks;
    // Progress is measured in ticks of a second timer, not in elapsed time, so a slow machine
    // lengthens the wait without weakening the check.
    int alongside = 0;
    QTimer same;
    QObject::connect(&same, &QTimer::timeout, [&alongside] { ++alongside; });
    same.start(5);
    waitUntil([&] { return alongside >= 3; });
    EXPECT_GE(alongside, 3);
    EXPECT_EQ(ticks, stoppedAt);
}

} // namespace
} // namespace wl::platform
