// A program folder whose path the ANSI code page cannot hold ("Łódź" in Windows-1252): the job-log viewer, the
// help and the About box's links get the folder as the system's own path, and the export path in Settings
// reads back to that folder.

#include "startup/ConsoleFixture.h"

#include "common/Ansi.h"
#include "common/Globals.h"
#include "common/SettingsFile.h"
#include "console/Form5.h"
#include "platform/Win32Types.h"
#include "support/Waiting.h"
#ifndef _WIN32
#include "platform/linux/LinuxShell.h"
#endif

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QThread>

namespace wl::test {
namespace {

class ProgramFolderTest : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        m_program = folder() + QString::fromUtf8("/Łódź");
        ASSERT_TRUE(QDir().mkpath(m_program));
        ASSERT_NE(fromAnsi(toAnsi(m_program)), m_program) << "the code page holds the folder's name";
        DataFolder::setProgramFolder(m_program);
        put("Jobs.log", "");
        put("wdlhelp.chm", "ITSF");
    }

    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(m_program + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray take(const QString& name) const
    {
        QFile f(m_program + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static Qt::CaseSensitivity caseOfFileNames()
    {
#ifdef _WIN32
        return Qt::CaseInsensitive;
#else
        return Qt::CaseSensitive;
#endif
    }
    QString native(const QString& name) const
    {
        return QDir::toNativeSeparators(m_program + "/" + name);
    }

    // Opens the menu-bar menu that holds the entry and clicks the entry, both with the mouse.
    static void clickMenuEntry(Form1& f, QAction* entry)
    {
        auto* bar = f.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QMenu* menu = nullptr;
        for (QAction* title : bar->actions()) {
            if (title->menu() && title->menu()->actions().contains(entry))
                menu = title->menu();
        }
        ASSERT_NE(menu, nullptr) << entry->text().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, WaitBoundMs)) << "the menu did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    QString m_program;
};

TEST_F(ProgramFolderTest, LogViewerAndHelpGetTheFoldersOwnPath)
{
    Form1& f = startProgram();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, WaitBoundMs));
    clickMenuEntry(f, f.mnushowlogfile);
    clickMenuEntry(f, f.mnuhelp);

    ASSERT_EQ(tp().shell().calls().size(), 2u);
    const auto& log = tp().shell().calls()[0];
    EXPECT_TRUE(log.wide);
    EXPECT_EQ(QString::fromStdString(log.verb), "Open");
    // The folder as it is; Windows finds the file whatever the case the program asks it in.
    EXPECT_TRUE(QString::fromStdString(log.file).startsWith(native(""))) << log.file;
    EXPECT_EQ(QString::fromStdString(log.file).compare(native("Jobs.log"), caseOfFileNames()), 0) << log.file;
    EXPECT_EQ(log.showCommand, win32::SW_SHOWNORMAL);
    EXPECT_EQ(QString::fromStdString(tp().shell().calls()[1].file), native("wdlhelp.chm"));
    EXPECT_TRUE(tp().msg().boxes().empty());
}

TEST_F(ProgramFolderTest, AboutBoxLinksStartInTheFolder)
{
    startProgram();
    Form5& about = Form5::get();
    about.Show();
    QTest::mouseClick(about.Command4, Qt::LeftButton);
    ASSERT_EQ(tp().shell().calls().size(), 1u);
    EXPECT_EQ(QString::fromStdString(tp().shell().calls()[0].directory), QDir::toNativeSeparators(m_program));
}

#ifndef _WIN32
// The real shell finds both files: no "Path not found!", and the opener gets each path whole.
TEST_F(ProgramFolderTest, RealShellOpensTheLogAndTheHelp)
{
    const QString opened = folder() + "/opened";
    const QString opener = folder() + "/opener";
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n").toUtf8());
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    platform::LinuxShell shell(opener);
    platform::SystemServices real;
    real.shell = &shell;
    tp().setSystem(real);

    Form1& f = startProgram();
    f.mnushowlogfile->trigger();
    f.mnuhelp->trigger();
    EXPECT_TRUE(tp().msg().boxes().empty());

    const QByteArray expected = (m_program + "/Jobs.log\n" + m_program + "/wdlhelp.chm\n").toUtf8();
    QByteArray got;
    for (QDeadlineTimer deadline(WaitBoundMs); !deadline.hasExpired() && got != expected; QThread::msleep(20)) {
        QFile f(opened);
        if (f.open(QIODevice::ReadOnly))
            got = f.readAll();
    }
    EXPECT_EQ(got, expected);
}
#endif

// The default export path is written with "?" for the letters ANSI cannot hold and reads back to the folder
// at the next start; the automatic export then writes there.
TEST_F(ProgramFolderTest, ExportPathReadsBackToTheFolder)
{
    Form1& f = startProgram();
    EXPECT_EQ(globals().settings.autoexportpath, native("AutoExport.txt"));
    f.Command4->click(); // "&Exit Program" saves
    ASSERT_EQ(endings(), 1);
    const QList<QByteArray> lines = take("Settings").split('\n');
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines[18], toAnsi(native("AutoExport.txt")) + "\r");
    EXPECT_TRUE(lines[18].contains('?'));

    globals().settings.autoexportpath.clear();
    readsettings();
    EXPECT_EQ(globals().settings.autoexportpath, native("AutoExport.txt"));
}

} // namespace
} // namespace wl::test
