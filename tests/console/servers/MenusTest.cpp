/*
 * Drives the main window through its menus, buttons, access keys and tray icon on a simulated
 * platform, and checks what a user would notice: windows, message boxes, menus and shell calls.
 * Most groups are a table of cases feeding one parameterised test, so a new case is usually a new
 * row. Answers of dialogs, message boxes and the shell are queued on tp() before the action that
 * asks for them, and the recorded calls are examined afterwards. What the program finds when it
 * starts, such as the server list or a missing tray host, has to be set before startProgram().
 * Timers advance only by runFor() or by calling their handler directly.
 */
#include "ServersFixture.h"

#include "alerts/Dialog.h"
#include "common/Globals.h"
#include "console/Form5.h"
#include "console/ServiceHandOff.h"
#include "console/ShellErrorText.h"
#include "monitoring/Form2.h"
#include "platform/Win32Types.h"
#include "report/Form9.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace wl::testing {
namespace {

using platform::mb::Cancel;
using platform::mb::OK;

// ---- ShellErrorText ------------------------------------------------------------------------------------------

struct ShellTextCase {
    // The shell's result for an attempt to open a document. The two texts beside it differ only
    // for code 11.
    int code;
    const char* help;
    const char* logViewer;
};

class ShellErrorTextTest : public ::testing::TestWithParam<ShellTextCase> {};

TEST_P(ShellErrorTextTest, WordsTheCodeInBothColumns)
{
    EXPECT_EQ(ShellErrorText::help(GetParam().code), QString::fromLatin1(GetParam().help));
    EXPECT_EQ(ShellErrorText::logViewer(GetParam().code), QString::fromLatin1(GetParam().logViewer));
}

// The texts are compared exactly, so their spelling and the run of blanks after the help text of
// code 11 are part of what is expected. The last four rows stand for codes without a text of their
// own: they give an empty string, not a general message.
const ShellTextCase kShellTexts[] = {
    {2, "File not found!", "File not found!"},
    {3, "Path not found!", "Path not found!"},
    {5, "Access denied !", "Access denied !"},
    {8, "Low memory!", "Low memory!"},
    {32, "DLL not found!", "DLL not found!"},
    {26, "Access violation occured!", "Access violation occured!"},
    {27, "Unreliable file Association!", "Unreliable file Association!"},
    {28, "DDE Time out", "DDE Time out"},
    {29, "DDE transaction failed!", "DDE transaction failed!"},
    {30, "DDE bussy!", "DDE bussy!"},
    {31, "No Application for file extention!", "No Application for file extention!"},
    {11, "Currupt File!                        ", "Currupt EXE File!"},
    {0, "", ""},
    {1, "", ""},
    {4, "", ""},
    {25, "", ""},
};

// The code makes the test name, "code11" for instance, so a code may stand in the table only once:
// the test library refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Codes, ShellErrorTextTest, ::testing::ValuesIn(kShellTexts),
                         [](const ::testing::TestParamInfo<ShellTextCase>& info) {
                             return "code" + std::to_string(info.param.code);
                         });

// ---- Tray callback -------------------------------------------------------------------------------------------

struct TrayCase {
    const char* label;
    // The notification as the tray icon sends it; the labels in the table say which mouse action
    // each number is.
    int code;
    bool visible;
    // What the window is told about being in front. It matters for the right click, which opens
    // the menu only while this is false.
    bool inFront;
    bool visibleAfter;
    // Whether the tray menu is expected to open.
    bool menu;
};

// A double click ends with a visible window whether or not it was visible before. A right click
// leaves the visibility alone and asks for the menu unless the window is in front. The other two
// codes change nothing.
const TrayCase kTrayCases[] = {
    {"DoubleClickShowsHiddenWindow", 515, false, false, true, false},
    {"DoubleClickOnVisibleWindowOnlyActivates", 515, true, true, true, false},
    {"RightClickBehindOtherWindowsShowsMenu", 517, true, false, true, true},
    {"RightClickWhileHiddenShowsMenu", 517, false, false, false, true},
    {"RightClickWithWindowInFrontDoesNothing", 517, true, true, true, false},
    {"LeftButtonDownDoesNothing", 513, false, false, false, false},
    {"MouseMoveCodeDoesNothing", 512, true, false, true, false},
};

class TrayCallbackTest : public ServersFixture, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayCallbackTest, DecodesTheNotification)
{
    const TrayCase& c = GetParam();
    Form1& f = startProgram();
    // The starting state is set after the start, so it does not depend on how the program chose to
    // show its window.
    c.visible ? f.Show() : f.Hide();
    // Replaces the window's own test for being in front, which would otherwise depend on the
    // desktop the test runs on.
    f.mainwindowinfront = [&c] { return c.inFront; };
    // nullopt closes the menu without a choice, so no entry runs and changes the visibility
    // checked below. It is queued only for rows that open a menu.
    if (c.menu)
        tp().dialogs().queuePopup(std::nullopt);

    f.trayCallback(c.code);

    EXPECT_EQ(f.isVisible(), c.visibleAfter);
    EXPECT_EQ(tp().dialogs().calls().size(), c.menu ? 1u : 0u);
    if (c.menu) {
        EXPECT_EQ(tp().dialogs().calls()[0].title, "Traymenu");
    }
    // The code is recorded even when nothing is done about it, and the busy mark must be down
    // again after each notification, or later ones would be ignored.
    EXPECT_EQ(f.traymessage, c.code);
    EXPECT_FALSE(f.traybusy);
}

INSTANTIATE_TEST_SUITE_P(Codes, TrayCallbackTest, ::testing::ValuesIn(kTrayCases),
                         [](const ::testing::TestParamInfo<TrayCase>& info) { return std::string(info.param.label); });

class TrayTest : public ServersFixture {};

TEST_F(TrayTest, NotificationsReachTheCallback)
{
    Form1& f = startProgram();
    f.Hide();

    // Goes in through the platform's tray, not through trayCallback(), so this covers the
    // connection that the table above bypasses.
    ASSERT_TRUE(tp().tray().send(515));

    EXPECT_TRUE(f.isVisible());
}

// One way of bringing the minimised window back. PrintTo lets a failure report show the name in
// place of the raw bytes of the struct.
struct BringBackCase {
    const char* name;
    Qt::WindowStates before; // the state the window was minimised from
    std::function<void(Form1&, platform::TestPlatform&)> way;
    friend void PrintTo(const BringBackCase& c, std::ostream* os) { *os << c.name; }
};

class BringBackTest : public ServersFixture, public ::testing::WithParamInterface<BringBackCase> {};

TEST_P(BringBackTest, MinimisedWindowComesBackInItsFormerState)
{
    Form1& f = startProgram();
    // Minimised is added to the former state, not put in its place. A maximised window thus keeps
    // its maximised flag, and the last comparison can demand it back.
    f.setWindowState(GetParam().before | Qt::WindowMinimized);
    ASSERT_TRUE(f.isMinimized());
    // The timer's handler brings the tray entry "Maximize" in line with the window; calling it
    // directly spares the test from advancing the timers.
    f.Timer2_Timer();
    EXPECT_TRUE(f.mnuTrayMaximize->isEnabled()) << "a minimised window is out of sight";

    GetParam().way(f, tp());

    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(f.isVisible());
    // Compares the whole state, so a leftover minimised flag or a lost maximised one fails.
    EXPECT_EQ(f.windowState(), GetParam().before);
    f.Timer2_Timer();
    EXPECT_FALSE(f.mnuTrayMaximize->isEnabled());
}

// The double click is tried from both former states, the other ways from the normal one. An
// assertion that fails inside a lambda leaves only the lambda, so the checks after it in the test
// still run.
INSTANTIATE_TEST_SUITE_P(
    Ways, BringBackTest,
    ::testing::Values(BringBackCase{"TrayDoubleClick", Qt::WindowNoState,
                                    [](Form1&, platform::TestPlatform& tp) { ASSERT_TRUE(tp.tray().send(515)); }},
                      BringBackCase{"TrayMenuMaximize", Qt::WindowNoState,
                                    [](Form1& f, platform::TestPlatform&) { f.mnuTrayMaximize->trigger(); }},
                      BringBackCase{"MaximizedByTrayDoubleClick", Qt::WindowMaximized,
                                    [](Form1&, platform::TestPlatform& tp) { ASSERT_TRUE(tp.tray().send(515)); }},
                      BringBackCase{
                          "ActivatedByASecondCopy", Qt::WindowNoState,
                          [](Form1&, platform::TestPlatform& tp) { ASSERT_TRUE(tp.instance().requestActivation()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Without a tray host ------------------------------------------------------------------------------------

// Nothing on a desktop without a notification area brings a hidden window back: there the main window keeps
// its task-bar entry, and "Show in &Tray only" minimises it.
struct NoTrayCase {
    // Becomes the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // The user's action that asks for the tray only; all of them must end in the same state.
    std::function<void(Form1&)> way;
    friend void PrintTo(const NoTrayCase& c, std::ostream* os) { *os << c.name; }
};

class NoTrayHostTest : public ServersFixture, public ::testing::WithParamInterface<NoTrayCase> {};

TEST_P(NoTrayHostTest, ShowInTrayOnlyMinimisesTheWindow)
{
    // Comes before the start, so the window is built without a tray host from the beginning.
    // Losing the host later is a separate test.
    tp().tray().setHostAvailable(false);
    Form1& f = startProgram();
    ASSERT_TRUE(f.isVisible());
    // Qt::Tool is what keeps a window out of the task bar, so its absence stands for the entry.
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool)) << "a task-bar entry";
    EXPECT_FALSE(tp().tray().visible());

    GetParam().way(f);

    // Qt counts a minimised window as visible, so this and the next check together tell minimised
    // from hidden.
    EXPECT_TRUE(f.isVisible()) << "not withdrawn";
    EXPECT_TRUE(f.isMinimized());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool));
    // A minimised window counts as out of sight for the tray entry although isVisible() is true.
    f.Timer2_Timer();
    EXPECT_TRUE(f.mnuTrayMaximize->isEnabled());
    f.bringBack();
    EXPECT_FALSE(f.isMinimized());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NoTrayHostTest,
    ::testing::Values(NoTrayCase{"ButtonClicked",
                                 [](Form1& f) {
                                     // A real press and release at the button's centre, where
                                     // click() would skip the mouse handling.
                                     QTest::mouseClick(f.Command11, Qt::LeftButton, {}, f.Command11->rect().center());
                                 }},
                      NoTrayCase{"ButtonSpaceKey",
                                 [](Form1& f) {
                                     // The space bar presses the button that has the focus, so the
                                     // keyboard path is tried as a user would take it.
                                     f.Command11->setFocus();
                                     QTest::keyClick(f.Command11, Qt::Key_Space);
                                 }},
                      NoTrayCase{"WindowMenu", [](Form1& f) { f.mnuHide->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One window goes through the whole cycle: hidden with a host, host lost, host back, hidden again.
// Each stage starts from the state the one before left, so the order of the steps matters.
TEST_F(TrayTest, TheTrayHostGoingAwayBringsTheHiddenWindowBackMinimised)
{
    Form1& f = startProgram();
    ASSERT_TRUE(f.windowFlags().testFlag(Qt::Tool)) << "with a tray host no task-bar entry";
    f.Command11->click();
    ASSERT_FALSE(f.isVisible());

    // The hidden window has lost the icon that could bring it back, so it must appear in the task
    // bar, but minimised so that it does not jump in front of the user.
    tp().tray().setHostAvailable(false);

    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMinimized());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool));
    // Restored first, so that the menu entry has something to do and the minimised state below is
    // its work.
    f.bringBack();
    f.mnuHide->trigger();
    EXPECT_TRUE(f.isVisible()) << "from now on minimised, not hidden";
    EXPECT_TRUE(f.isMinimized());

    // A tray host again: the icon comes back, the task-bar entry goes, the window stays as it is.
    tp().tray().setHostAvailable(true);
    EXPECT_TRUE(tp().tray().visible());
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMinimized());
    // Back to normal through the icon, which proves that the returned icon is connected again and
    // not merely visible.
    ASSERT_TRUE(tp().tray().send(515));
    EXPECT_FALSE(f.isMinimized());
    f.Command11->click();
    EXPECT_FALSE(f.isVisible()) << "hidden to the tray again";
}

// The counterpart of the case above: a window in plain sight must lose nothing but its tool flag.
TEST_F(TrayTest, TheTrayHostGoingAwayLeavesAShownWindowShown)
{
    Form1& f = startProgram();
    // Qt hides a window when its window flags change. Gaining the task-bar entry could therefore
    // hide or move it, which the visibility and geometry checks would catch.
    const QRect before = f.geometry();
    tp().tray().setHostAvailable(false);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(f.geometry(), before);
}

// The pop-up's and the report's "Goto service..." show the main window out of its minimised state too.
TEST_F(TrayTest, GotoServiceBringsAMinimisedWindowBack)
{
    // The server has to be in the list before the start for the hand-over to find it.
    writeFile("Computerlist", "SRV-FILE01\r\n");
    tp().tray().setHostAvailable(false);
    Form1& f = startProgram();
    // Without a tray host this button minimises the window, which gives the state to be undone.
    f.Command11->click();
    ASSERT_TRUE(f.isMinimized());

    EXPECT_TRUE(ServiceHandOff::run("SRV-FILE01", "Dfs"));

    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    // The service handed over is the one now shown, so the window did not merely come back.
    EXPECT_EQ(f.Text3->Text(), "Dfs");
}

// Only the tray icon's own notifications count: the mouse over the window at pixel column 515 or 517 is no code.
TEST_F(TrayTest, MouseMoveOverTheWindowIsNoNotification)
{
    Form1& f = startProgram();
    f.Hide();
    f.Show();
    // In front, a right-click code would be ignored anyway. Reporting "not in front" makes a
    // column of 517 open the menu if it were ever taken for a code.
    f.mainwindowinfront = [] { return false; };
    for (const int x : {515, 517}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), QPointF(x, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &move);
    }

    EXPECT_TRUE(tp().dialogs().calls().empty());
    EXPECT_TRUE(f.isVisible());
    // Still the value from the start: neither 515 nor 517 was recorded as a notification.
    EXPECT_EQ(f.traymessage, 0);
}

// The second notification arrives from inside the first one's menu, which is the re-entry that
// traybusy guards against.
TEST_F(TrayTest, NotificationWhileTheMenuIsOpenIsIgnored)
{
    Form1& f = startProgram();
    f.Hide();
    tp().timers().runFor(100); // "Maximize" follows the window's visibility
    f.mainwindowinfront = [] { return false; };
    bool busyWhileOpen = false;
    // The function runs while the simulated menu is open, before "Maximize" is returned as the
    // choice. The window is still hidden then, so a double click that got through would show it
    // too early.
    tp().dialogs().queuePopup(QString("Maximize"), [&] {
        busyWhileOpen = f.traybusy;
        f.trayCallback(515);
        EXPECT_FALSE(f.isVisible()) << "the double click while the menu is open is ignored";
    });

    f.trayCallback(517);

    // Also proves that the function above ran at all; otherwise its inner check would have passed
    // unnoticed.
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_TRUE(f.isVisible()) << "the chosen entry ran";
    EXPECT_FALSE(f.traybusy);
    // The next notification is handled again.
    f.Hide();
    f.trayCallback(515);
    EXPECT_TRUE(f.isVisible());
}

// ---- Tray-menu watchdog ---------------------------------------------------------------------------------------

struct WatchCase {
    const char* label;
    // Whether the left button is down when the sample is taken.
    bool button;
    // The pointer's column in twips, measured against the window's left and right edges.
    int x;
    bool menuOpen;
    Form1::WatchdogStep step;
    // Whether the pointer is over the tray menu itself. False by default, so only the last two
    // rows name it.
    bool onMenu = false;
};

// The foreground window spans x 1500 to 4500 twips.
const WatchCase kWatchCases[] = {
    {"NoClickInside", false, 3000, true, Form1::WatchdogStep::Nothing},
    {"NoClickOutside", false, 100, true, Form1::WatchdogStep::Nothing},
    {"ClickInsideOpenMenu", true, 3000, true, Form1::WatchdogStep::CloseMenu},
    {"ClickOnLeftEdge", true, 1500, true, Form1::WatchdogStep::CloseMenu},
    {"ClickOnRightEdge", true, 4500, true, Form1::WatchdogStep::CloseMenu},
    {"ClickInsideNoMenu", true, 3000, false, Form1::WatchdogStep::Nothing},
    {"ClickLeftOfWindow", true, 1499, true, Form1::WatchdogStep::StopWatching},
    {"ClickRightOfWindow", true, 4501, true, Form1::WatchdogStep::StopWatching},
    {"ClickOutsideNoMenu", true, 9000, false, Form1::WatchdogStep::StopWatching},
    // A click on the menu's own entries is no click elsewhere.
    {"ClickOnTheMenuOverTheWindow", true, 3000, true, Form1::WatchdogStep::Nothing, true},
    {"ClickOnTheMenuBesideTheWindow", true, 6000, true, Form1::WatchdogStep::Nothing, true},
};

// Needs no window: watchdogstep() is called with plain values, so the decision is tested apart
// from the timer that acts on it.
class WatchdogStepTest : public ::testing::TestWithParam<WatchCase> {};

// The table fixes an order of questions. Without a click, or with one on the menu, nothing
// happens. A click inside the window closes an open menu, and the edges belong to the window: 1500
// and 4500 are inside, 1499 and 4501 outside. A click outside ends the watch whether or not a menu
// is open.
TEST_P(WatchdogStepTest, Decides)
{
    const WatchCase& c = GetParam();
    // The fields go by position: button, pointer column, left edge, right edge, over the menu.
    const Form1::ForegroundSample sample{c.button, c.x, 1500, 4500, c.onMenu};
    EXPECT_EQ(Form1::watchdogstep(sample, c.menuOpen), c.step);
}

INSTANTIATE_TEST_SUITE_P(Table, WatchdogStepTest, ::testing::ValuesIn(kWatchCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.label); });

class WatchdogTest : public ServersFixture {
protected:
    // Leaves the tray menu open with the watch running, the state both tests begin with.
    Form1& openTrayMenu()
    {
        Form1& f = startProgram();
        // Switched off first, so that finding it enabled below proves that the menu's handler
        // started it.
        f.Timer8->setEnabled(false);
        // popup() returns at once, so the test can go on while the menu is showing. The handler is
        // then called by hand.
        f.mnuPopUp->popup(QPoint(10, 10));
        f.mnuPopUp_Click();
        EXPECT_TRUE(globals().console.traymenuopen);
        EXPECT_TRUE(f.Timer8->Enabled());
        return f;
    }
    // A test may end with the menu still showing, as the second one does. It is hidden before the
    // fixture clears up, and only if the main window still exists.
    void TearDown() override
    {
        if (auto* f = DefaultInstance<Form1>::ifLoaded())
            f->mnuPopUp->hide();
        ServersFixture::TearDown();
    }
};

TEST_F(WatchdogTest, ClickOverTheForegroundWindowClosesTheMenu)
{
    Form1& f = openTrayMenu();
    Form1::ForegroundSample sample{false, 3000, 1500, 4500};
    // Held by reference: changing the sample later changes what the next timer tick sees.
    f.sampleforeground = [&sample] { return sample; };

    // Several ticks without a click come first, to show that it is the click and not the passing
    // time that closes the menu.
    tp().timers().runFor(400);
    EXPECT_TRUE(f.mnuPopUp->isVisible()) << "no click yet";
    sample.leftButtonPressed = true;
    tp().timers().runFor(200);

    EXPECT_FALSE(f.mnuPopUp->isVisible());
    EXPECT_FALSE(globals().console.traymenuopen);
    EXPECT_FALSE(f.Timer8->Enabled());
}

TEST_F(WatchdogTest, ClickBesideTheForegroundWindowEndsTheWatchAndLeavesTheMenu)
{
    Form1& f = openTrayMenu();
    // Column 6000 lies right of the edge at 4500, so the decision is to stop watching. The open
    // mark and the timer go, while the menu itself stays on the screen.
    f.sampleforeground = [] { return Form1::ForegroundSample{true, 6000, 1500, 4500}; };

    tp().timers().runFor(200);

    EXPECT_TRUE(f.mnuPopUp->isVisible());
    EXPECT_FALSE(globals().console.traymenuopen);
    EXPECT_FALSE(f.Timer8->Enabled());
}

// ---- Log, help ------------------------------------------------------------------------------------------------

struct OpenCase {
    const char* label;
    bool help;
    int result;
    // nullopt means no box at all, while "" means a box with an empty text, as for result 0.
    std::optional<const char*> box;
};

// Results above 32 count as success, with 33 as the nearest case, and open without a box. The two
// "Corrupt" rows show that log and help take their words from different columns of the error
// texts.
const OpenCase kOpenCases[] = {
    {"LogOpens", false, 42, std::nullopt},
    {"LogFileMissing", false, 2, "File not found!"},
    {"LogCorrupt", false, 11, "Currupt EXE File!"},
    {"LogNoViewer", false, 31, "No Application for file extention!"},
    {"LogOutOfResources", false, 0, ""},
    {"LogResultAbove32", false, 33, std::nullopt},
    {"HelpOpens", true, 42, std::nullopt},
    {"HelpFileMissing", true, 2, "File not found!"},
    {"HelpCorrupt", true, 11, "Currupt File!                        "},
    {"HelpNoViewer", true, 31, "No Application for file extention!"},
};

class OpenDocumentTest : public ServersFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDocumentTest, OpensThroughTheShell)
{
    const OpenCase& c = GetParam();
    Form1& f = startProgram();
    // Queued before the trigger, because the shell is asked while the menu entry runs.
    tp().shell().queueResult(c.result);
    if (c.box)
        tp().msg().expect(QString::fromLatin1(*c.box), OK);

    (c.help ? f.mnuhelp : f.mnushowlogfile)->trigger();

    ASSERT_EQ(tp().shell().calls().size(), 1u);
    const auto& call = tp().shell().calls()[0];
    EXPECT_EQ(call.verb, "Open");
    // Both documents are looked for in the program's folder, and the path is passed with the
    // separators of the platform.
    EXPECT_EQ(QString::fromStdString(call.file),
              QDir::toNativeSeparators(folder() + (c.help ? "/wdlhelp.chm" : "/Jobs.log")));
    EXPECT_EQ(call.parameters, "");
    EXPECT_EQ(call.directory, "");
    EXPECT_EQ(call.showCommand, 1);
    // Each recorded box reads as text, flags and title with bars between them. Without an expected
    // text the list must be empty, so an unexpected box fails as well.
    const QStringList expected = c.box ? QStringList({QString::fromLatin1(*c.box) + "|16|Wardline"}) : QStringList();
    EXPECT_EQ(boxes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Results, OpenDocumentTest, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.label); });

struct DeleteCase {
    const char* label;
    // Whether there is a log when the question comes up.
    bool logPresent;
    int answer;
};

class DeleteLogTest : public ServersFixture, public ::testing::WithParamInterface<DeleteCase> {};

// The question is asked even when there is no log. OK empties the file and Cancel leaves its
// content as it was.
TEST_P(DeleteLogTest, AsksFirst)
{
    const DeleteCase& c = GetParam();
    Form1& f = startProgram();
    // Done after the start, so nothing the start does to the log can disturb the case.
    if (c.logPresent)
        writeFile("Jobs.log", "18.12.2026 09:00:00\tSRV-FILE01\tSpooler\tRunning\r\n");
    else
        QFile::remove(filePath("Jobs.log"));
    const QByteArray before = readFile("Jobs.log");
    tp().msg().expect("Are you sure you want to delete the logfile ?", c.answer);

    f.mnudeletelogfile->trigger();

    EXPECT_EQ(boxes(), QStringList({"Are you sure you want to delete the logfile ?|33|Wardline"}));
    // Deleting empties the log and leaves the file in place: a log that was there still exists
    // after OK, and a missing one is not created.
    EXPECT_EQ(fileExists("Jobs.log"), c.logPresent);
    EXPECT_EQ(readFile("Jobs.log"), c.answer == OK ? QByteArray() : before);
}

const DeleteCase kDeleteCases[] = {
    {"PresentOk", true, OK},
    {"PresentCancel", true, Cancel},
    {"MissingOk", false, OK},
};

INSTANTIATE_TEST_SUITE_P(Answers, DeleteLogTest, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.label);
                         });

// ---- About box -----------------------------------------------------------------------------------------------

class AboutBoxTest : public ServersFixture {};

TEST_F(AboutBoxTest, ShowsTheVersionAndOpensItsLinks)
{
    Form1& f = startProgram();
    // Removed first, so that finding it loaded further down shows that the links loaded it.
    DefaultInstance<Form2>::destroy();

    f.mnuAbout->trigger();

    ASSERT_TRUE(DefaultInstance<Form5>::isLoaded());
    Form5& about = Form5::get();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), "Info");
    EXPECT_EQ(about.Label1->text(), "Wardline  Version 3.0   ");
    EXPECT_TRUE(about.Command4->text().startsWith("&Visit  "));
    EXPECT_TRUE(about.Command2->text().startsWith("&Contact "));
    // Result 2 would give "File not found!" for the log or the help. Here no box may follow, as
    // checked below.
    tp().shell().queueResult(2); // the links do not look at the result

    about.Command4->click();
    about.Command2->click();

    // Fatal, because the next lines take the two calls by index.
    ASSERT_EQ(tp().shell().calls().size(), 2u);
    EXPECT_EQ(tp().shell().calls()[0].file, "https://wardline.example.org");
    EXPECT_EQ(tp().shell().calls()[1].file, "mailto:support@wardline.example.org");
    for (const auto& call : tp().shell().calls()) {
        EXPECT_EQ(call.verb, "Open");
        EXPECT_EQ(call.parameters, "");
        EXPECT_EQ(QString::fromStdString(call.directory), QDir::toNativeSeparators(folder()));
        EXPECT_EQ(call.showCommand, 1);
    }
    EXPECT_TRUE(DefaultInstance<Form2>::isLoaded()) << "the links' owner window is loaded for them";
    EXPECT_TRUE(boxes().isEmpty());

    // Closing destroys the window, so the tray entry after it must build a new one and fill in the
    // version again.
    about.Command3->click();
    EXPECT_FALSE(DefaultInstance<Form5>::isLoaded());
    f.mnuTrayinfo->trigger();
    EXPECT_TRUE(Form5::get().isVisible());
    EXPECT_EQ(Form5::get().Label1->text(), "Wardline  Version 3.0   ");
}

// ---- Every entry reaches its handler ---------------------------------------------------------------------------

enum class Effect {
    // The "Presses" effects are seen by counting clicks of the button an entry stands for, the
    // "Lists" effects by the rows that arrive in the service list.
    PressesCheckNow,
    PressesShowAll,
    PressesShowActive,
    ListsAllServices,
    ListsActiveServices,
    ShowsReport,
    HidesWindow,
    ShowsWindow,
    AsksToDeleteLog,
    OpensLog,
    OpensHelp,
    ShowsMailOptions,
    ShowsAbout,
    OpensAddServer,
    // The entry runs with no server selected, so it can only ask for one.
    AsksForSelection,
};

struct EntryCase {
    const char* label;
    // Each row sets either this or the button and leaves the other null; the test triggers
    // whichever is set.
    QAction* Form1::*entry;
    QPushButton* Form1::*button; // a button instead of a menu entry
    Effect effect;
};

// Several rows share an effect, since the same command is offered in the menu bar, the tray menu
// and on a button. Each is listed so that a single broken connection shows up under its own name.
const EntryCase kEntries[] = {
    {"ServicesCheckNow", &Form1::mnuChecknow, nullptr, Effect::PressesCheckNow},
    {"ServicesShowAll", &Form1::mnuAllservices, nullptr, Effect::ListsAllServices},
    {"ServicesShowActive", &Form1::mnuActiveservices, nullptr, Effect::ListsActiveServices},
    {"ServicesShowReport", &Form1::mnureport, nullptr, Effect::ShowsReport},
    {"WindowShowInTrayOnly", &Form1::mnuHide, nullptr, Effect::HidesWindow},
    {"LogShowLogfile", &Form1::mnushowlogfile, nullptr, Effect::OpensLog},
    {"LogDeleleLogfile", &Form1::mnudeletelogfile, nullptr, Effect::AsksToDeleteLog},
    {"EmailSetOptions", &Form1::mnusetemailoptions, nullptr, Effect::ShowsMailOptions},
    {"InfoAbout", &Form1::mnuAbout, nullptr, Effect::ShowsAbout},
    {"InfoHelp", &Form1::mnuhelp, nullptr, Effect::OpensHelp},
    {"TrayInfo", &Form1::mnuTrayinfo, nullptr, Effect::ShowsAbout},
    {"TrayMaximize", &Form1::mnuTrayMaximize, nullptr, Effect::ShowsWindow},
    {"TrayCheckNow", &Form1::mnutrayChecknow, nullptr, Effect::PressesCheckNow},
    {"TrayShowReport", &Form1::trymnushowreport, nullptr, Effect::ShowsReport},
    {"ServersShowAll", &Form1::mnushowall, nullptr, Effect::PressesShowAll},
    {"ServersShowActive", &Form1::mnushowactive, nullptr, Effect::PressesShowActive},
    {"ServersAddServer", &Form1::mnuaddserver, nullptr, Effect::OpensAddServer},
    {"ServersRemoveServer", &Form1::mnuremoveserver, nullptr, Effect::AsksForSelection},
    {"ButtonShowInTrayOnly", nullptr, &Form1::Command11, Effect::HidesWindow},
    {"ButtonShowReport", nullptr, &Form1::Command8, Effect::ShowsReport},
};

class MenuEntryTest : public ServersFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MenuEntryTest, RunsItsHandler)
{
    const EntryCase& c = GetParam();
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    f.Text1->setText("SRV-FILE01");
    // A disabled button ignores click(), so the button and its menu entry are enabled by hand;
    // when the program enables them is not tested here.
    f.Command9->setEnabled(true);
    f.mnuChecknow->setEnabled(true);
    int checkNow = 0, showAll = 0, showActive = 0;
    // Counts the button's own signal, so a menu entry passes only if it really goes through the
    // button.
    QObject::connect(f.Command9, &QPushButton::clicked, [&] { ++checkNow; });
    QObject::connect(f.Command2, &QPushButton::clicked, [&] { ++showAll; });
    QObject::connect(f.Command6, &QPushButton::clicked, [&] { ++showActive; });
    // The window has to be out of sight first, or its being visible at the end would prove
    // nothing.
    if (c.effect == Effect::ShowsWindow) {
        f.Hide();
        tp().timers().runFor(100); // "Maximize" follows the window's visibility
    }
    if (c.effect == Effect::PressesCheckNow)
        tp().msg().answerAll(OK); // what the check itself shows is not this test's business
    // Cancel is enough, since only the question is checked here; what OK does has its own test.
    if (c.effect == Effect::AsksToDeleteLog)
        tp().msg().expect("Are you sure you want to delete the logfile ?", Cancel);
    if (c.effect == Effect::AsksForSelection)
        tp().msg().expect("Please select an Item ", OK);
    if (c.effect == Effect::ShowsReport)
        writeFile("Computers", "SRV-FILE01\r\n"); // a report with services to watch opens without a box

    // The member pointer picks the action or button of this window, so the table can exist before
    // any window does.
    if (c.entry)
        (f.*c.entry)->trigger();
    else
        (f.*c.button)->click();

    switch (c.effect) {
    case Effect::PressesCheckNow:
        EXPECT_EQ(checkNow, 1);
        break;
    case Effect::PressesShowAll:
        EXPECT_EQ(showAll, 1);
        break;
    case Effect::PressesShowActive:
        EXPECT_EQ(showActive, 1);
        break;
    case Effect::ListsAllServices:
        // The simulated server has four services, three of them active, so the counts tell the two
        // lists apart.
        EXPECT_EQ(f.ListView1->count(), 4);
        break;
    case Effect::ListsActiveServices:
        EXPECT_EQ(f.ListView1->count(), 3);
        break;
    case Effect::ShowsReport:
        ASSERT_TRUE(DefaultInstance<Form9>::isLoaded());
        EXPECT_TRUE(Form9::get().isVisible());
        break;
    case Effect::HidesWindow:
        EXPECT_FALSE(f.isVisible());
        break;
    case Effect::ShowsWindow:
        EXPECT_TRUE(f.isVisible());
        break;
    // Both ask through a message box, whose text was already fixed by the expectation set before
    // the trigger.
    case Effect::AsksToDeleteLog:
    case Effect::AsksForSelection:
        EXPECT_EQ(tp().msg().boxes().size(), 1u);
        break;
    case Effect::OpensLog:
    case Effect::OpensHelp:
        ASSERT_EQ(tp().shell().calls().size(), 1u);
        EXPECT_TRUE(
            QString::fromStdString(tp().shell().calls()[0].file)
                .endsWith(QDir::toNativeSeparators(c.effect == Effect::OpensLog ? "/Jobs.log" : "/wdlhelp.chm")));
        break;
    case Effect::ShowsMailOptions:
        ASSERT_TRUE(DefaultInstance<Dialog>::isLoaded());
        EXPECT_TRUE(Dialog::get().isVisible());
        EXPECT_EQ(Dialog::get().windowTitle(), "Set Email Options");
        break;
    case Effect::ShowsAbout:
        ASSERT_TRUE(DefaultInstance<Form5>::isLoaded());
        EXPECT_TRUE(Form5::get().isVisible());
        break;
    case Effect::OpensAddServer:
        EXPECT_EQ(openAddServerWindows().size(), 1);
        break;
    }
    // Holds for every entry: whatever it opened on the simulated server is closed again when it
    // returns.
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuEntryTest, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.label); });

// ---- Access keys ---------------------------------------------------------------------------------------------

// Alt and a letter on the main window, as the keyboard sends them: a key the menu bar shares with a button
// opens the menu, as on Windows; the keys of one button each press it.
class AccessKeyTest : public ServersFixture {
protected:
    // Key presses reach menus and buttons only in an active window, so each test waits for that,
    // with a time limit, before it sends any.
    Form1& shown()
    {
        Form1& f = startProgram();
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f, WaitBoundMs));
        return f;
    }
    // The key goes to the widget with the focus in the main window, made the active window again first (the
    // offscreen platform may leave a closed menu active).
    static void altKey(Form1& f, char letter)
    {
        EXPECT_TRUE(waitUntil([&] {
            if (QApplication::activeWindow() == &f)
                return true;
            f.activateWindow();
            return false;
        }));
        // Without a widget in focus the key goes to the window itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        // The letter must be lower case: 'l' is 11 places after 'a' and gives Key_A + 11, which is
        // Key_L.
        QTest::keyClick(target, Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
    }
    // A button's key presses it as an animated click, which ends a moment later.
    static bool pressed(const std::function<bool()>& done) { return waitUntil(done); }
    // The button an animated click presses stays down until the click ends: once none is down, every click
    // the keys made has been made.
    static void clicksEnded(Form1& f)
    {
        // The buttons are looked up afresh at each try. Checks that nothing was pressed must come
        // after this, since a click still under way would otherwise be missed.
        EXPECT_TRUE(waitUntil([&f] {
            const QList<QAbstractButton*> buttons = f.findChildren<QAbstractButton*>();
            return std::none_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
        })) << "a button stayed down";
    }
    // Escape closes the menu and then takes the keyboard away from the menu bar, as a user leaves it.
    static void closeMenu(QMenu* menu)
    {
        QTest::keyClick(menu, Qt::Key_Escape);
        // The cast gives null when nothing or something other than the menu bar has the focus, and
        // then no second Escape is sent.
        if (QWidget* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
            QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
    }
};

TEST_F(AccessKeyTest, KeySharedWithAButtonOpensTheMenu)
{
    Form1& f = shown();
    // Taken beforehand, because pressing "&Local " would show itself as a change here.
    const QStringList paneBefore = pane(f);

    altKey(f, 'l');
    EXPECT_TRUE(f.mnulog->isVisible()) << "Alt+L opened no menu";
    closeMenu(f.mnulog);
    clicksEnded(f);
    EXPECT_EQ(pane(f), paneBefore) << "Alt+L pressed \"&Local \"";

    altKey(f, 'e');
    EXPECT_TRUE(f.mnuemailoptions->isVisible()) << "Alt+E opened no menu";
    closeMenu(f.mnuemailoptions);
    clicksEnded(f);
    EXPECT_FALSE(programEnded()) << "Alt+E pressed \"&Exit Program\"";

    // Again, each time the same menu, whatever has the focus now.
    for (int round = 0; round < 3; ++round) {
        // Repeated because the focus may differ after each closed menu, and the key must not fall
        // to the button on a later press.
        altKey(f, 'l');
        EXPECT_TRUE(f.mnulog->isVisible()) << "round " << round;
        closeMenu(f.mnulog);
    }
    EXPECT_EQ(pane(f), paneBefore);
    // The buttons still show their letters.
    EXPECT_EQ(f.Command10->text(), "&Local ");
    // The shared letters are settled without removing the ampersand from the button, which would
    // also have stopped it from taking the key.
    EXPECT_EQ(f.Command4->text(), "&Exit Program");
    EXPECT_TRUE(tp().msg().boxes().empty());
}

TEST_F(AccessKeyTest, ButtonsOwnKeysPressThem)
{
    Form1& f = shown();
    // The box counts below add up over the whole test: one after Alt+R, two after Alt+C. A new
    // step that shows a box shifts the later numbers.
    tp().msg().expect("Please select an Item ", OK);
    altKey(f, 'r');
    EXPECT_TRUE(pressed([&] { return tp().msg().boxes().size() == 1; })) << "Alt+R did not press \"&Remove Server\"";

    // nullopt stands for a cancelled choice. The press is recognised by the queued answer being
    // used up.
    tp().dialogs().queueComputer(std::nullopt);
    altKey(f, 'b');
    EXPECT_TRUE(pressed([&] { return tp().dialogs().pendingAnswers() == 0; })) << "Alt+B did not press \"&Browse...\"";

    tp().msg().expect("There are no Services to be monitored,  please configure Services to be monitored !    ", OK);
    altKey(f, 'c');
    EXPECT_TRUE(pressed([&] { return tp().msg().boxes().size() == 2; }))
        << "Alt+C did not press \"&Check Services Now...\"";

    altKey(f, 'v');
    EXPECT_TRUE(f.mnuMenu->isVisible()) << "Alt+V opened no menu";
    closeMenu(f.mnuMenu);
}

// Two buttons with one key: as on Windows, the key takes the focus from one to the other and presses neither.
TEST_F(AccessKeyTest, KeyOfTwoButtonsMovesTheFocusBetweenThem)
{
    Form1& f = shown();
    // Only sounds added after this point count, so whatever the start played does not matter.
    const std::size_t plays = tp().sound().plays().size();
    // The focus goes to Command13, then Command12, then back to Command13; the third press shows
    // that it goes round.
    altKey(f, 'a');
    EXPECT_EQ(QApplication::focusWidget(), f.Command13);
    altKey(f, 'a');
    EXPECT_EQ(QApplication::focusWidget(), f.Command12);
    altKey(f, 'a');
    EXPECT_EQ(QApplication::focusWidget(), f.Command13);
    // Waits first, so that a click set off by one of the keys would have happened before the
    // checks that none did.
    clicksEnded(f);
    EXPECT_TRUE(openAddServerWindows().isEmpty()) << "Alt+A pressed \"&Add Server...\"";
    EXPECT_EQ(tp().sound().plays().size(), plays) << "Alt+A pressed \"Reset &Alert\"";
    EXPECT_TRUE(tp().msg().boxes().empty());
}

} // namespace
} // namespace wl::testing
