/*
 * Starts the program in a test folder with simulated platform services and checks what start-up
 * leaves behind: data files, globals, the panes and controls of the windows, timers, the tray icon
 * and the boxes shown. A test usually writes the data files and queues the boxes it expects before
 * startProgram(), because start-up reads the files and opens the boxes inside that call.
 * Afterwards it compares the folder and the globals with what those files should have led to.
 * Starts that must stop early are recognised by what is absent, such as files not made and timers
 * not running. The parameterised fixtures run one such check over a table of file contents or
 * platform ids.
 */
#include "startup/ConsoleFixture.h"

#include "alerts/Form4.h"
#include "console/Dialog1.h"
#include "monitoring/Form2.h"
#include "platform/Win32Types.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

namespace wl::test {
namespace {

using platform::tray::NIM_ADD;
using platform::tray::NIM_DELETE;

// Turns each row into "name|icon", so one list comparison covers names, icons and order. The icons
// seen in these tests are 9 for a monitored server that answers, 10 for a monitored one that is
// silent, and 7 and 8 for the same two states without monitoring.
QStringList paneItems(const ListView& pane)
{
    QStringList items;
    // The pane numbers its rows from 1, so the loop includes count() itself; an empty pane gives
    // an empty list.
    for (int i = 1; i <= pane.count(); ++i)
        items << pane.text(i) + "|" + QString::number(pane.smallIcon(i));
    return items;
}

// Adds nothing to ConsoleFixture; it gives the suite its name and is the base of the parameterised
// fixtures below.
class StartupTest : public ConsoleFixture {};

TEST_F(StartupTest, NoDataFilesAtAll)
{
    Form1& f = startProgram();

    EXPECT_TRUE(fileExists("Jobs.log"));
    // The job log is made empty, while Interval gets its default of 30 at once.
    EXPECT_EQ(readFile("Jobs.log"), QByteArray());
    EXPECT_EQ(readFile("Interval"), QByteArray("30\r\n"));
    // With no Computers file there is nothing to build a Computerlist from, and Settings is not
    // written by start-up.
    EXPECT_FALSE(fileExists("Computerlist"));
    EXPECT_FALSE(fileExists("Settings"));
    EXPECT_EQ(f.Combo1->ListCount(), 0);
    EXPECT_EQ(f.ListView2->count(), 0);
    // An empty chooser leaves the current-server box empty; the local name stays the current server.
    EXPECT_EQ(f.Text1->Text(), QString());
    EXPECT_EQ(globals().console.currentserver, QString("WARDSTATION"));
    EXPECT_EQ(globals().console.localcomputer, QString("WARDSTATION"));
    EXPECT_EQ(f.Text7->Text(), folder());
    EXPECT_EQ(globals().settings.autoexportpath, QDir::toNativeSeparators(folder() + "/AutoExport.txt"));
    EXPECT_EQ(f.windowTitle(), QString(" Wardline  Version 3.0     "));
    EXPECT_TRUE(f.isVisible());
    // isLoaded() is asked before get(), so the answer shows what start-up did and cannot be an
    // effect of the test's own access.
    EXPECT_TRUE(DefaultInstance<Form4>::isLoaded());
    EXPECT_FALSE(Form4::get().isVisible());
    EXPECT_TRUE(DefaultInstance<Form2>::isLoaded());
    EXPECT_EQ(Form2::get().Label5->text(), QString("30"));
    EXPECT_EQ(globals().console.scaninterval, QString("30"));
    // The scroll bar holds the interval negated: 30 seconds stand at -30, and the 12 of a later
    // test at -12.
    EXPECT_EQ(Form2::get().VScroll1->Value(), -30);
    // Start-up's own pause, then the setup window's.
    EXPECT_EQ(tp().clock().sleeps(), (std::vector<std::uint32_t>{1000, 1000}));
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_FALSE(f.Timer6->Enabled());
    // Timer5 running is the sign, here and in later tests, that start-up went through to
    // scheduling the checks.
    EXPECT_TRUE(f.Timer5->Enabled());
    EXPECT_EQ(f.Timer5->Interval(), 1000);
    EXPECT_EQ(endings(), 0);
}

// The first scheduled cycle (run inside start-up) gives the window back to the user.
TEST_F(StartupTest, FirstCycleGivesTheWindowBack)
{
    Form1& f = startProgram();
    EXPECT_TRUE(f.Command9->isEnabled());
    EXPECT_TRUE(f.mnuChecknow->isEnabled());
    EXPECT_EQ(f.MousePointer(), pointer::Default);
}

TEST_F(StartupTest, ActivationAddsTheTrayIconOnce)
{
    Form1& f = startProgram();
    ASSERT_FALSE(tp().tray().calls().empty());
    EXPECT_EQ(tp().tray().calls().front().message, NIM_ADD);
    EXPECT_TRUE(tp().tray().calls().front().result);
    EXPECT_TRUE(tp().tray().calls().front().hasIcon);
    EXPECT_TRUE(tp().tray().visible());
    // The tip fills a fixed field of 64 characters: " Wardline " takes 10, the NUL makes 11, and
    // 53 spaces pad the rest. Comparing the whole field also catches a missing NUL or wrong
    // padding.
    QString tip = QString(" Wardline ") + QChar(u'\0');
    tip += QString(64 - tip.size(), u' ');
    EXPECT_EQ(f.trayicondata.tip, tip);
    EXPECT_EQ(f.trayicondata.cbSize, 88);
    EXPECT_EQ(f.trayicondata.uID, 1);
    EXPECT_EQ(f.trayicondata.uFlags, 7);
    EXPECT_EQ(f.trayicondata.uCallbackMessage, 0x200);

    // Back from the tray: activation runs again, hides the busy text, and the icon simply stays.
    f.Label10->show();
    f.Hide();
    f.Show();
    // The label was shown by hand before the window was hidden, so only the second activation can
    // have hidden it.
    EXPECT_TRUE(f.Label10->isHidden());
    EXPECT_TRUE(tp().tray().visible());
    // The whole call list is searched, because an icon deleted and added again would also be
    // visible at the end.
    for (const auto& call : tp().tray().calls())
        EXPECT_NE(call.message, NIM_DELETE);
}

TEST_F(StartupTest, ComputersWithoutComputerlistMakesItWithEveryServerMonitored)
{
    // A blank line is no server: skipped without a box.
    writeFile("Computers", lines({"", "SRV-FILE01", " ", "SRV-DOWN", ""}));
    Form1& f = startProgram();

    EXPECT_EQ(tp().msg().boxes().size(), 0u);
    // Three of the five lines in Computers are blank, so two servers remain. Each is written with
    // a tab and the mark "monitored", in the order of Computers.
    EXPECT_EQ(readFile("Computerlist"), lines({"SRV-FILE01\tmonitored", "SRV-DOWN\tmonitored"}));
    // Both servers are monitored; only SRV-FILE01 answers, hence 9 for it and 10 for SRV-DOWN.
    EXPECT_EQ(paneItems(*f.ListView2), (QStringList{"SRV-FILE01|9", "SRV-DOWN|10"}));
    EXPECT_EQ(f.Combo1->ListCount(), 2);
    // The chooser's first entry becomes the current server.
    EXPECT_EQ(f.Text1->Text(), QString("SRV-FILE01"));
}

// Computers fills Computerlist only when that file is missing. Rebuilding an existing one would
// put back servers that are no longer in the list and drop WARDSTATION, which Computers does not
// name.
TEST_F(StartupTest, ExistingComputerlistIsNotRemadeFromComputers)
{
    writeFile("Computers", lines({"SRV-FILE01", "SRV-DOWN"}));
    writeFile("Computerlist", lines({"WARDSTATION"}));
    Form1& f = startProgram();
    EXPECT_EQ(readFile("Computerlist"), lines({"WARDSTATION"}));
    EXPECT_EQ(paneItems(*f.ListView2), (QStringList{"WARDSTATION|7"}));
}

TEST_F(StartupTest, ComputerlistLineForms)
{
    // One file holds every line form, so the test also shows that a refused or blank line does not
    // stop the reading of those after it.
    writeFile("Computerlist", lines({
                                  "SRV-FILE01\tmonitored", // monitored, answers
                                  "SRV-DOWN\tmonitored",   // monitored, silent
                                  "WARDSTATION",           // a name, answers
                                  "srv-down",              // a name in its stored spelling, silent
                                  "SRV-FILE01\tMonitored", // the mark is case-sensitive: a name with a tab
                                  "SRV-FILE01monitored",   // the word without a tab: a name
                                  "..\\Settings",          // never a file path
                                  "",                      // blank lines are no names
                                  "  \t ",
                                  "\tmonitored",
                              }) + "SRV-FILE01");          // no line break: not read
    // Names that cannot be a server's file name are refused, each with its box naming it.
    tp().msg().expect("Invalid Servername !  SRV-FILE01\tMonitored", platform::mb::OK);
    // Both boxes are queued before the start, since they open while the pane is being filled.
    tp().msg().expect("Invalid Servername !  ..\\Settings", platform::mb::OK);
    Form1& f = startProgram();
    // Of the eleven lines five become rows, in file order: two are refused with a box, three count
    // as blank and the unterminated last one is not read. SRV-DOWN and srv-down both stay, as the
    // list is not reduced to one spelling.
    EXPECT_EQ(paneItems(*f.ListView2), (QStringList{"SRV-FILE01|9", "SRV-DOWN|10", "WARDSTATION|7", "srv-down|8",
                                                    "SRV-FILE01monitored|8"}));
    // The chooser is filled from Computers, which this test does not write, so it stays empty
    // although the pane has rows.
    EXPECT_EQ(f.Combo1->ListCount(), 0);
    // Nothing pending means that both refusals were shown; the count of two below means that no
    // further box came.
    EXPECT_EQ(tp().msg().pendingExpectations(), 0u);
    EXPECT_EQ(tp().msg().boxes().size(), 2u) << "no box for a blank line";
}

// One row of the position table. Left and top are text, as they stand in Settings, so that a row
// can also hold an empty or non-numeric value; restored tells whether start-up must use them.
struct PositionCase {
    const char* name;
    const char* left;
    const char* top;
    bool restored;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure instead of
    // the bytes of the struct.
    friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

class WindowPositionTest : public StartupTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(WindowPositionTest, RestoredOnlyWhenLeftIsNotZero)
{
    const PositionCase& c = GetParam();
    writeFile("Settings", settingsFile("True", c.left, c.top));
    Form1& f = startProgram();
    // Exact edges are demanded only where the screen can hold the window at that place, so the
    // test does not depend on the size of the display it runs on.
    if (c.restored && screenHoldsAt(f, QByteArray(c.left).toInt(), QByteArray(c.top).toInt())) {
        EXPECT_EQ(f.Left(), QByteArray(c.left).toInt());
        EXPECT_EQ(f.Top(), QByteArray(c.top).toInt());
    } else if (c.restored) {
        // A screen too small for the window there: it is brought whole onto the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(f.frameGeometry().left() == area.left() || f.frameGeometry().right() <= area.right());
    } else {
        // Every row stores 750 as the top, so a window standing at 750 would mean that the top was
        // applied although the left was zero, empty or unusable.
        EXPECT_NE(f.Top(), 750);
    }
}

// Only the first row has a usable left. "1E300" is a well-formed number but far beyond any window
// coordinate, so it must count as no position, just like "left" or an empty line.
INSTANTIATE_TEST_SUITE_P(Settings, WindowPositionTest,
                         ::testing::Values(PositionCase{"Stored", "1500", "750", true},
                                           PositionCase{"LeftZero", "0", "750", false},
                                           PositionCase{"NotSet", "", "750", false},
                                           PositionCase{"NoNumber", "left", "750", false},
                                           PositionCase{"TooLarge", "1E300", "750", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the platform id that the simulated system reports.
class PlatformTest : public StartupTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(PlatformTest, OutsideTheNtFamilyEndsWithoutWritingAnything)
{
    // The id has to be set before the start, because start-up asks for it there and decides at
    // once whether to go on.
    sim().setPlatformId(GetParam());
    tp().msg().expect("This Program is designed for Windows NT/2000/XP only !         ", OK);
    Form1& f = startProgram();

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, 48);
    EXPECT_EQ(tp().msg().boxes()[0].title, QString("Wardline"));
    EXPECT_EQ(endings(), 1);
    EXPECT_TRUE(f.programended);
    EXPECT_FALSE(tp().tray().visible());
    EXPECT_FALSE(f.isVisible());
    // Not even Jobs.log and Interval exist, which a normal start makes in an empty folder; the
    // platform is therefore checked before any file work.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    // Asked through isLoaded() and not get(), so that the test does not touch the form it expects
    // to be absent.
    EXPECT_FALSE(DefaultInstance<Form4>::isLoaded());
    EXPECT_TRUE(tp().timers().enabledTimers().empty());
}

// GoogleTest needs a distinct name for each row; VER_PLATFORM_WIN32s is 0, which is enough to tell
// the two apart.
INSTANTIATE_TEST_SUITE_P(Ids, PlatformTest,
                         ::testing::Values(win32::VER_PLATFORM_WIN32s, win32::VER_PLATFORM_WIN32_WINDOWS),
                         [](const auto& info) { return info.param == 0 ? "Win32s" : "Windows9x"; });

TEST_F(StartupTest, SecondCopyAsksTheFirstToComeForwardAndEnds)
{
    // With Computers present, a start that went on would make a Computerlist, so the folder check
    // at the end has something to catch.
    writeFile("Computers", lines({"SRV-FILE01"}));
    tp().instance().setPrevInstance(true);
    tp().msg().expect("Only one Instance allowed !         ", OK);
    Form1& f = startProgram();

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, 16);
    EXPECT_EQ(tp().msg().boxes()[0].title, QString("Wardline"));
    // Exactly one request goes to the running copy; how that copy reacts is checked in
    // FirstCopyComesForwardWhenASecondAsks.
    EXPECT_EQ(tp().instance().activationsSent(), 1);
    EXPECT_EQ(endings(), 1);
    // The title is still the form's initial one, so start-up stopped before it set the program's
    // own caption.
    EXPECT_EQ(f.windowTitle(), QString("Form1"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(tp().tray().visible());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Computers"});
    // The copy that ends must not keep any handle of the simulated system open.
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

TEST_F(StartupTest, DataFolderThatCannotHoldTheLockIsReportedAndTheCopyEnds)
{
    writeFile("Computers", lines({"SRV-FILE01"}));
    // The claim fails for a reason other than a running copy, so the box names the error, 5 for
    // ERROR_ACCESS_DENIED, and does not speak of a second instance.
    tp().instance().setClaimError(win32::ERROR_ACCESS_DENIED);
    tp().msg().expect("Lock of the data folder failed.   Error  5", OK);
    Form1& f = startProgram();

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, 16);
    EXPECT_EQ(endings(), 1);
    EXPECT_FALSE(f.isVisible());
    // Hidden entries are listed too, so a leftover whose name starts with a dot would also fail
    // the test.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Computers"});
}

TEST_F(StartupTest, FirstCopyComesForwardWhenASecondAsks)
{
    Form1& f = startProgram();
    f.Hide();
    // Stands for the second copy's request. The window was hidden first, so its being visible and
    // active afterwards is the work of the request.
    ASSERT_TRUE(tp().instance().requestActivation());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Form::activeForm(), &f);
    EXPECT_EQ(endings(), 0);
}

// One SMTPServer file and the settings it must give. The file is kept as raw bytes, so a row
// decides itself which lines exist.
struct SmtpCase {
    const char* name;
    QByteArray file;
    QString server;
    // A signed 16-bit port holds at most 32767, so 70000 does not fit and gives 0, the same as a
    // port that is no number or a missing line.
    std::int16_t port;
    QString sender;
    friend void PrintTo(const SmtpCase& c, std::ostream* os) { *os << c.name; }
};

class SmtpSettingsTest : public StartupTest, public ::testing::WithParamInterface<SmtpCase> {};

TEST_P(SmtpSettingsTest, LoadedFromSmtpServer)
{
    const SmtpCase& c = GetParam();
    writeFile("SMTPServer", c.file);
    startProgram();
    const MailSettings& mail = globals().mail;
    // True in every row, even where only the server line exists: having the file is enough to
    // choose SMTP.
    EXPECT_TRUE(mail.usesmtp);
    EXPECT_EQ(mail.smtpserver, c.server);
    EXPECT_EQ(mail.smtpport, c.port);
    EXPECT_EQ(mail.smtpsender, c.sender);
}

INSTANTIATE_TEST_SUITE_P(Files, SmtpSettingsTest,
                         ::testing::Values(SmtpCase{"ThreeLines", "mail.example\r\n2525\r\nops@example\r\n",
                                                    "mail.example", 2525, "ops@example"},
                                           // A port that is no number keeps the port; the sender is still read.
                                           SmtpCase{"PortNoNumber", "mail.example\r\nsmtp\r\nops@example\r\n",
                                                    "mail.example", 0, "ops@example"},
                                           SmtpCase{"PortTooLarge", "mail.example\r\n70000\r\nops@example\r\n",
                                                    "mail.example", 0, "ops@example"},
                                           SmtpCase{"ServerOnly", "mail.example\r\n", "mail.example", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both files are read: the profile name is still stored, but the SMTP file decides how mail is
// sent.
TEST_F(StartupTest, SmtpServerWinsOverAMailProfile)
{
    writeFile("MailProfile", lines({"Operations"}));
    writeFile("SMTPServer", lines({"mail.example", "25", "ops@example"}));
    startProgram();
    EXPECT_TRUE(globals().mail.usesmtp);
    EXPECT_EQ(globals().mail.mapiprofile, QString("Operations"));
}

TEST_F(StartupTest, AMailProfileAloneChoosesMapi)
{
    writeFile("MailProfile", lines({"Operations"}));
    startProgram();
    EXPECT_FALSE(globals().mail.usesmtp);
    EXPECT_EQ(globals().mail.mapiprofile, QString("Operations"));
}

TEST_F(StartupTest, ARejectedMailProfileIsReportedAndStartUpGoesOn)
{
    // The simulated mail system rejects "Nobody" and accepts "Operations", the profile used in the
    // tests where mail works.
    writeFile("MailProfile", lines({"Nobody"}));
    // The description inside the box is left open and only its frame is checked. "Error : " has 8
    // characters and the ending 4, so a length above 12 means that some description stands between
    // them.
    tp().msg().expectMatching(
        [](const QString& p) { return p.startsWith("Error : ") && p.endsWith("\n\r\n\r") && p.size() > 12; },
        "the rejected profile", OK);
    Form1& f = startProgram();
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, 16);
    EXPECT_EQ(tp().msg().boxes()[0].title, QString("Wardline"));
    // Timer5 runs, so the rejected profile did not keep the checks from being scheduled.
    EXPECT_TRUE(f.Timer5->Enabled());
}

// The profile test by itself: every failure is shown and leaves the hourglass, a session object that cannot
// be made as well as a profile the mail system rejects.
TEST_F(StartupTest, ProfileTestKeepsTheHourglassOnlyAfterARejection)
{
    // The start happens without a MailProfile, so the profile tests below are the only ones that
    // can open a box or change the pointer.
    Form1& f = startProgram();
    writeFile("MailProfile", lines({"Nobody"}));
    f.setMousePointer(pointer::Default);
    tp().msg().expectMatching([](const QString& p) { return p.startsWith("Error : "); }, "rejection", OK);
    f.checkmailprofile();
    EXPECT_EQ(f.MousePointer(), pointer::Hourglass);

    // The pointer is put back before the second failure; otherwise the hourglass of the first
    // would satisfy the check.
    f.setMousePointer(pointer::Default);
    sim().setMapiCreateFails(true);
    tp().msg().expectMatching([](const QString& p) { return p.startsWith("Error : ") && p.size() > 12; },
                              "no session object", OK);
    f.checkmailprofile();
    EXPECT_EQ(f.MousePointer(), pointer::Hourglass);
    EXPECT_FALSE(globals().mail.usesmtp);

    writeFile("MailProfile", lines({"Operations"}));
    sim().setMapiCreateFails(false);
    // The pointer is still the hourglass of the last failure here, so the default pointer
    // afterwards comes from the successful test itself.
    f.checkmailprofile();
    EXPECT_EQ(f.MousePointer(), pointer::Default);
    EXPECT_EQ(globals().mail.mapiprofile, QString("Operations"));
    // Two failures gave two boxes; the accepted profile added none.
    EXPECT_EQ(tp().msg().boxes().size(), 2u);
}

TEST_F(StartupTest, MissingMailProfileChangesNothing)
{
    Form1& f = startProgram();
    // Both values are set by hand to something that reading a profile would change: "kept" is in
    // no file, and a profile on its own would turn usesmtp off.
    globals().mail.mapiprofile = "kept";
    globals().mail.usesmtp = true;
    f.checkmailprofile();
    EXPECT_EQ(globals().mail.mapiprofile, QString("kept"));
    EXPECT_TRUE(globals().mail.usesmtp);
    EXPECT_TRUE(tp().msg().boxes().empty());
}

// The counterpart of NoDataFilesAtAll: the defaults are written only where a file is missing, and
// the stored 12 reaches the global and the scroll bar.
TEST_F(StartupTest, ExistingIntervalAndJobLogAreKept)
{
    writeFile("Interval", lines({"12"}));
    writeFile("Jobs.log", lines({"old line"}));
    startProgram();
    EXPECT_EQ(readFile("Interval"), lines({"12"}));
    EXPECT_EQ(readFile("Jobs.log"), lines({"old line"}));
    EXPECT_EQ(globals().console.scaninterval, QString("12"));
    EXPECT_EQ(Form2::get().VScroll1->Value(), -12);
}

// What interrupted rewrites of the program's files left in the data folder goes at start-up: of a data file
// or of a server listed in Computers or Computerlist. A user's file that only looks alike stays.
TEST_F(StartupTest, LeftoversOfInterruptedRewritesAreRemoved)
{
    writeFile("Computerlist", lines({"SRV-FILE01"}));
    // The name is in lower case here and in upper case in the leftover, so the comparison with
    // listed servers ignores case.
    writeFile("Computers", lines({"srv-db01"}));
    // A leftover is named ".~", the file's name, a dot, eight lower-case letters or digits, and
    // ".tmp".
    writeFile(".~Computerlist.k3j9x0qa.tmp", "SRV-FILE01\r\nSRV-HALF");
    writeFile(".~SRV-FILE01.00000000.tmp", "");
    writeFile(".~SRV-DB01.abcdefgh.tmp", "");
    writeFile(".~Settings.zz99zz99.tmp", "");
    // Each of these misses one condition: the first has no ".~" in front, the next two name
    // neither a data file nor a server, SRV-GONE is in no list, and the last has its eight letters
    // in upper case.
    const QStringList kept = {"SRV-KEEP.abcd1234.tmp", ".~My report.csv.backup01.tmp", ".~notes.txt.20261218.tmp",
                              ".~SRV-GONE.abcd1234.tmp", ".~Computerlist.ABCDEFGH.tmp"};
    for (const QString& name : kept)
        writeFile(name, "keep");
    startProgram();
    for (const char* gone :
         {".~Computerlist.k3j9x0qa.tmp", ".~SRV-FILE01.00000000.tmp", ".~SRV-DB01.abcdefgh.tmp", ".~Settings.zz99zz99.tmp"})
        EXPECT_FALSE(fileExists(gone)) << gone;
    for (const QString& name : kept)
        EXPECT_EQ(readFile(name), "keep") << name.toStdString();
    EXPECT_TRUE(fileExists("Computerlist"));
}

// What the program ships or keeps beside itself when it starts cannot become a server, by any way in; a
// listed server stays one whatever its file is.
TEST_F(StartupTest, EntriesBesideTheProgramAtStartCannotBecomeServers)
{
    // The length is given because the bytes contain NULs; without it the array would end at the
    // first one, after three bytes.
    writeFile("Qt6Core.dll", QByteArray("MZ\x90\0\x03\0\0\0", 8));
    ASSERT_TRUE(QDir(folder()).mkpath("platforms/inside"));
    ASSERT_TRUE(QDir(folder()).mkpath("styles"));
    ASSERT_TRUE(QDir(folder()).mkpath("srv-folder"));
    // SRV-FOLDER meets the folder srv-folder despite the different case. QT6CORE.DLL2 only begins
    // like the library's name and is taken without a notice, so whole names are compared.
    writeFile("Computerlist", lines({"SRV-FILE01", "SRV-FOLDER", "QT6CORE.DLL2"}));
    Form1& f = startProgram();
    // Start-up tells this as a notice, which waits for nobody, and not as a box.
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices()[0].prompt,
              "The file of the Server  SRV-FOLDER  is left as it is, it is no plain file !");
    EXPECT_EQ(paneItems(*f.ListView2), (QStringList{"SRV-FILE01|7", "SRV-FOLDER|8", "QT6CORE.DLL2|8"}));

    // The first three are spelled in another case than the entries on disk, and wdlhelp.chm is
    // refused although this test makes no such file.
    for (const char* name : {"qt6core.dll", "Platforms", "STYLES", "wdlhelp.chm"}) {
        f.Command13->click();
        Dialog1* d = nullptr;
        // The click returns no pointer to the dialog, so it is looked up among the top-level
        // windows; only a visible one counts, as a closed dialog may still exist.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<Dialog1*>(w); open && open->isVisible())
                d = open;
        }
        ASSERT_NE(d, nullptr);
        d->Text1->setText(name);
        tp().msg().expect("Invalid Servername !", platform::mb::OK);
        d->OKButton->click();
        // The dialog is closed before the next round, so that the search there finds the newly
        // opened one.
        d->CancelButton->click();
    }
    EXPECT_EQ(f.ListView2->count(), 3);
    EXPECT_EQ(tp().msg().pendingExpectations(), 0u);
}

// What start-up meets before the checks are scheduled is said without waiting: with nobody answering (an
// unattended start), its own files that cannot be made and a server file it leaves alone are told, and the
// checks are scheduled.
TEST_F(StartupTest, FilesThatCannotBeMadeOrAreLeftAloneAreToldWithoutWaiting)
{
    // A folder under the file's name makes creating the file fail for every user, the superuser
    // too, which file permissions would not.
    ASSERT_TRUE(QDir(folder()).mkdir("Interval"));
    ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));
    writeFile("Computers", "SRV-FILE01\r\n");
    writeFile("Computerlist", "SRV-FILE01\tmonitored\r\n");
    // The length of 32 keeps the NUL in the file: 27 characters of the service line, 2 for its
    // line break and 3 for x, NUL and y.
    writeFile("SRV-FILE01", QByteArray("Print Spooler;Spooler;;;;;;\r\nx\0y", 32));
    Form1& f = startProgram();
    EXPECT_TRUE(tp().msg().boxes().empty());
    QStringList told;
    for (const auto& notice : tp().msg().notices())
        told << notice.prompt;
    // Comparing the whole list fixes the number, the wording and the order of the notices.
    EXPECT_EQ(told, (QStringList{"The file of the Server  SRV-FILE01  is left as it is, it holds NUL bytes !",
                                 " Error  70  occured:   Permission denied"}));
    EXPECT_TRUE(f.Timer5->Enabled());
}

} // namespace
} // namespace wl::test
