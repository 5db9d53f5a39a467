/*
 * Ends the program by its button, menus, close box and the end of the session, then compares the
 * data files, boxes, job log, sound and tray with what that way out should leave. The first part
 * settles which ways save the settings and the server list. The next ones check that saving never
 * costs data: a Computerlist that could not be read is not replaced, and a request that arrives
 * while start-up is still busy writes nothing. The last part follows failed writes to a box when a
 * person asked, or to the job log when the session ends. Boxes and their callbacks are queued in
 * advance, because they run inside the call that opens them.
 */
#include "startup/ConsoleFixture.h"

#include "monitoring/Form2.h"
#include "platform/Win32Types.h"

#include "console/Dialog1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cstring>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace wl::test {
namespace {

using platform::tray::NIM_DELETE;

// Splits at the line feed only, so each line keeps its "\r", and text that ends with a line break
// gives one empty element more: "a\r\nb\r\n" becomes "a\r", "b\r" and "".
QList<QByteArray> fileLines(const QByteArray& bytes)
{
    return bytes.split('\n');
}

enum class Way { ExitButton, CloseRequest, FileExit, TrayExit };

// Goes through the button, the window and the menu actions instead of calling handlers, so the
// connections between them are tested as well.
void leave(Form1& f, Way way)
{
    switch (way) {
    case Way::ExitButton:
        f.Command4->click();
        break;
    case Way::CloseRequest:
        f.close();
        break;
    case Way::FileExit:
        f.mnuExit->trigger();
        break;
    case Way::TrayExit:
        f.mnuTrayExit->trigger();
        break;
    }
}

// One way out and what it must do: saves covers Settings and Computerlist together, stopsSound one
// further call to the sound service.
struct WayCase {
    const char* name;
    Way way;
    bool saves;
    bool stopsSound;
    friend void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }
};

class WaysOutTest : public ConsoleFixture {};
class WayOutTableTest : public WaysOutTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(WayOutTableTest, WritesWhatItsRowSays)
{
    const WayCase& c = GetParam();
    const QByteArray oldSettings = settingsFile("True", "", "");
    writeFile("Settings", oldSettings);
    writeFile("Computerlist", lines({"SRV-FILE01"}));
    Form1& f = startProgram();
    // The pane and a setting are changed after the start, so the files on disk show whether a save
    // took place. The new row has icon 7, not monitored, and so must be written without the mark.
    f.ListView2->addItem("SRV-NEW", 7);
    globals().settings.autopopup = false;
    // The sound loops, so it would go on until something stops it.
    platform::platform().sys.sound->PlaySoundA(std::string("alarm.wav"),
                                               win32::SND_ASYNC | win32::SND_NODEFAULT | win32::SND_LOOP);
    // Counted after the alarm was started, so that only calls made by the way out add to it.
    const std::size_t playsBefore = tp().sound().plays().size();

    leave(f, c.way);

    EXPECT_EQ(endings(), 1);
    if (c.saves) {
        EXPECT_EQ(readFile("Computerlist"), lines({"SRV-FILE01", "SRV-NEW"}));
        EXPECT_EQ(fileLines(readFile("Settings")).value(0), QByteArray("False\r"));
        EXPECT_EQ(fileLines(readFile("Settings")).size(), 21); // twenty lines and the end
    } else {
        EXPECT_EQ(readFile("Computerlist"), lines({"SRV-FILE01"}));
        EXPECT_EQ(readFile("Settings"), oldSettings);
    }
    const auto& plays = tp().sound().plays();
    // With the count equal to playsBefore, the tray exit is shown to leave the sound service
    // alone.
    ASSERT_EQ(plays.size(), playsBefore + (c.stopsSound ? 1 : 0));
    if (c.stopsSound) {
        // PlaySound without a name stops the sound that is playing.
        EXPECT_FALSE(plays.back().name.has_value());
        EXPECT_EQ(plays.back().flags, 0u);
    }
    ASSERT_FALSE(tp().tray().calls().empty());
    // The icon is removed on every way out, also on those that save nothing.
    EXPECT_EQ(tp().tray().calls().back().message, NIM_DELETE);
    EXPECT_FALSE(tp().tray().visible());
    // Nothing of the main window runs any more.
    for (WindowTimer* t : {f.Timer1, f.Timer2, f.Timer5, f.Timer6, f.Timer8, f.Timer9})
        EXPECT_FALSE(t->Enabled());
}

// Saving and stopping the sound are separate: the File menu's exit stops the sound without saving,
// and the tray's exit does neither.
INSTANTIATE_TEST_SUITE_P(Ways, WayOutTableTest,
                         ::testing::Values(WayCase{"ExitProgram", Way::ExitButton, true, true},
                                           WayCase{"CloseRequest", Way::CloseRequest, true, true},
                                           WayCase{"FileExit", Way::FileExit, false, true},
                                           WayCase{"TrayExit", Way::TrayExit, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the same row type but reads only the way; the two flags have no effect here.
class PositionOnExitTest : public WaysOutTest, public ::testing::WithParamInterface<WayCase> {};

// "&Exit Program" stores the position whatever it is; a close request only a left or top greater than 0.
TEST_P(PositionOnExitTest, NegativeLeftEdge)
{
    writeFile("Settings", settingsFile("True", "300", "450"));
    Form1& f = startProgram();
    if (screenHoldsAt(f, 300, 450))
        ASSERT_EQ(f.Left(), 300);
    // The window is moved past the left edge after the start, so the file still holds 300 while
    // the window stands at -1500.
    f.setLeft(-1500);
    ASSERT_EQ(f.Left(), -1500);

    leave(f, GetParam().way);

    const QList<QByteArray> settings = fileLines(readFile("Settings"));
    EXPECT_EQ(settings.value(11), GetParam().way == Way::ExitButton ? QByteArray("-1500\r") : QByteArray("300\r"));
    EXPECT_EQ(settings.value(12), QByteArray("450\r"));
}

INSTANTIATE_TEST_SUITE_P(Ways, PositionOnExitTest,
                         ::testing::Values(WayCase{"ExitProgram", Way::ExitButton, true, true},
                                           WayCase{"CloseRequest", Way::CloseRequest, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two saves are compared with each other and not with the Settings written first, so the first
// save may respell a value such as "-1". The second must then change nothing, neither a line break
// nor a mark.
TEST_F(WaysOutTest, SavingTwiceGivesIdenticalFiles)
{
    writeFile("Settings", settingsFile("-1", "300", "450"));
    writeFile("Computerlist", lines({"SRV-FILE01\tmonitored", "WARDSTATION"}));
    Form1& f = startProgram();
    f.Command4_Click();
    const QByteArray settings = readFile("Settings");
    const QByteArray computerlist = readFile("Computerlist");
    f.Command4_Click();
    EXPECT_EQ(readFile("Settings"), settings);
    EXPECT_EQ(readFile("Computerlist"), computerlist);
    EXPECT_EQ(computerlist, lines({"SRV-FILE01\tmonitored", "WARDSTATION"}));
}

// A close request while a message box of start-up is open ends the program there: start-up does not go on.
TEST_F(WaysOutTest, AWayOutInsideStartUpEndsIt)
{
    writeFile("MailProfile", lines({"Nobody"}));
    // The callback runs while the box is open, so the program ends in the middle of start-up and
    // not after it.
    tp().msg().expectMatching([](const QString& p) { return p.startsWith("Error : "); }, "rejected profile", OK,
                              [] { Form1::get().mnuTrayExit_Click(); });
    Form1& f = startProgram();
    EXPECT_EQ(endings(), 1);
    EXPECT_FALSE(f.Timer5->Enabled());
    // These files and the pause belong to steps after the mail profile, so their absence shows
    // that start-up stopped at the box.
    EXPECT_FALSE(fileExists("Interval"));
    EXPECT_FALSE(fileExists("Jobs.log"));
    EXPECT_TRUE(tp().clock().sleeps().empty());
}

// ---- Computerlist that could not be read at start-up ------------------------------------------------------

// Something in Computerlist's place that nobody can read, the superuser neither: a folder, or a socket,
// which a rewrite would replace like any file.
enum class Unreadable { Folder, Socket };

// On Windows the socket part is compiled out and nothing is made, so a caller has to skip the
// Socket kind there. A failed assertion leaves only this function, not the test that called it.
void makeUnreadable(const QString& path, Unreadable kind)
{
    if (kind == Unreadable::Folder) {
        ASSERT_TRUE(QDir().mkdir(path));
        return;
    }
#ifndef _WIN32
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed first, so the copied path ends with a NUL; the strict "less than" below keeps room
    // for it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    // bind() creates the entry in the folder. Closing the descriptor does not remove it, so the
    // socket stays in Computerlist's place.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
#endif
}

// The actions that write Computerlist: three ways out that save and two ways to add a server while
// the program runs.
enum class Writer { ExitButton, CloseBox, SessionEnd, AddServer, Browse };

struct UnreadableCase {
    const char* name;
    Writer writer;
    Unreadable kind;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableComputerlistTest : public WaysOutTest, public ::testing::WithParamInterface<UnreadableCase> {};

// No writer of Computerlist replaces what could not be read: each reports the write it refuses, in a box or,
// on the way out of the session, in the job log.
TEST_P(UnreadableComputerlistTest, NoWriterReplacesIt)
{
    const UnreadableCase& c = GetParam();
#ifdef _WIN32
    if (c.kind == Unreadable::Socket)
        GTEST_SKIP() << "the socket is made with POSIX calls, and Wine, which runs the Windows tests, makes no "
                        "AF_UNIX socket (WSAEAFNOSUPPORT)";
#endif
    // This has to stand there before the start, since it is start-up's failed read that must keep
    // the later writes off.
    makeUnreadable(filePath("Computerlist"), c.kind);
    writeFile("Computers", lines({"SRV-FILE01"}));
    Form1& f = startProgram();
    // Something occupies the name, so the list is neither read nor built anew from Computers,
    // although that file names a server.
    EXPECT_EQ(f.ListView2->count(), 0);
    const QString refused = " Error  70  occured:   Permission denied";
    // At the end of the session no box may open, so none is queued for that case.
    if (c.writer != Writer::SessionEnd)
        tp().msg().expect(refused, OK);

    switch (c.writer) {
    case Writer::ExitButton:
        f.Command4->click();
        break;
    case Writer::CloseBox:
        f.close();
        break;
    case Writer::SessionEnd:
        f.closeRequest(unloadmode::AppWindows);
        break;
    case Writer::AddServer: {
        Dialog1* d = Dialog1::open();
        d->Text1->setText("SRV-DOWN");
        d->OKButton->click();
        break;
    }
    case Writer::Browse:
        // The answer of the system's computer dialog is queued before the click that opens it.
        tp().dialogs().queueComputer(QString("SRV-DOWN"));
        f.Command3->click();
        break;
    }

    const QFileInfo info(filePath("Computerlist"));
    EXPECT_TRUE(info.exists());
    // The entry must still be of the kind that was put there; a rewrite that replaced it would
    // have left a plain file.
    EXPECT_EQ(info.isDir(), c.kind == Unreadable::Folder);
    EXPECT_EQ(info.isFile(), false);
    if (c.writer == Writer::SessionEnd)
        EXPECT_TRUE(readFile("Jobs.log").endsWith("Computerlist could not be written:" + refused.toLatin1() + "\r\n"));
    if (c.writer == Writer::AddServer || c.writer == Writer::Browse) {
        // The refused write does not undo the addition: the new server is in the pane and the
        // program runs on.
        EXPECT_EQ(f.ListView2->count(), 1);
        EXPECT_EQ(endings(), 0);
    } else {
        EXPECT_EQ(endings(), 1);
        // The failure at Computerlist does not keep the other file from being saved.
        EXPECT_TRUE(fileExists("Settings"));
    }
}

// The socket is tried with all five writers, as a rewrite could replace it like a file; the folder
// runs with one way out and one addition.
INSTANTIATE_TEST_SUITE_P(Writers, UnreadableComputerlistTest,
                         ::testing::Values(UnreadableCase{"ExitProgramSocket", Writer::ExitButton, Unreadable::Socket},
                                           UnreadableCase{"CloseBoxSocket", Writer::CloseBox, Unreadable::Socket},
                                           UnreadableCase{"SessionEndSocket", Writer::SessionEnd, Unreadable::Socket},
                                           UnreadableCase{"AddServerSocket", Writer::AddServer, Unreadable::Socket},
                                           UnreadableCase{"BrowseSocket", Writer::Browse, Unreadable::Socket},
                                           UnreadableCase{"CloseBoxFolder", Writer::CloseBox, Unreadable::Folder},
                                           UnreadableCase{"AddServerFolder", Writer::AddServer, Unreadable::Folder}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Nothing is saved before start-up has decided this copy runs and filled the pane ----------------------

// Every entry of the folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden entries belong to the snapshot, so an added or removed ".~" file makes two snapshots
    // differ.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        // An entry that cannot be opened, such as a folder, gets a marker, so it is not taken for
        // an empty file.
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// The request is a plain function that fetches the form when it runs, because it is called from
// inside startProgram(), before the test has a reference to the form.
struct RequestCase {
    const char* name;
    void (*request)();
    friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
};

const RequestCase kRequests[] = {
    {"SessionEnd", [] { Form1::get().closeRequest(unloadmode::AppWindows); }},
    {"CloseBox", [] { Form1::get().close(); }},
    {"ExitProgram", [] { Form1::get().Command4_Click(); }},
};

class EarlyRequestTest : public WaysOutTest, public ::testing::WithParamInterface<RequestCase> {
protected:
    // Leaves out Computerlist, because each test needs its own version of it.
    void writeUserFiles()
    {
        writeFile("Computers", lines({"SRV-FILE01"}));
        writeFile("SRV-FILE01", lines({"Dfs;Dfs;Alert;;;;;", "[Properties:]", "[EOF]"}));
        writeFile("Settings", settingsFile("True", "300", "450"));
        writeFile("Jobs.log", lines({"old line"}));
        writeFile("Interval", lines({"30"}));
    }
};

// A second copy writes nothing, whatever request arrives while its box is open.
TEST_P(EarlyRequestTest, SecondCopyLeavesEveryFileAsItWas)
{
    writeUserFiles();
    writeFile("Computerlist", lines({"SRV-FILE01\tmonitored", "SRV-DOWN"}));
    // The running copy's rewrite in progress.
    writeFile(".~Computerlist.k3j9x0qa.tmp", "SRV-FILE01\r\n");
    // Taken after the last file is written and before the start, so any difference later is the
    // program's doing.
    const QMap<QString, QByteArray> before = snapshot(folder());
    tp().instance().setPrevInstance(true);
    tp().msg().expect("Only one Instance allowed !         ", OK, GetParam().request);

    startProgram();

    // At least one, since the request may end the copy and the copy also ends by itself after its
    // box.
    EXPECT_GE(endings(), 1);
    // The leftover is still there too: removing it would take away the file the running copy is
    // writing.
    EXPECT_EQ(snapshot(folder()), before);
}

// A request during start-up's "Invalid Servername !" ends the program without saving the pane filled so far.
TEST_P(EarlyRequestTest, RequestWhileThePaneFillsSavesNothing)
{
    writeUserFiles();
    writeFile("Computerlist", lines({"SRV-FILE01\tmonitored", "BAD/NAME", "SRV-DOWN"}));
    const QMap<QString, QByteArray> before = snapshot(folder());
    tp().msg().expect("Invalid Servername !  BAD/NAME", OK, GetParam().request);

    Form1& f = startProgram();

    EXPECT_EQ(endings(), 1);
    // Only SRV-FILE01 was in the pane when BAD/NAME opened the box. A save at that moment would
    // have cut the list to this one server and lost SRV-DOWN.
    EXPECT_EQ(f.ListView2->count(), 1);
    EXPECT_FALSE(f.Timer5->Enabled());
    EXPECT_EQ(snapshot(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Requests, EarlyRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Failed writes on the way out ----------------------------------------------------------------------------

// On the way out of the session nobody answers a box: the failure goes to the job log and the program ends.
TEST_F(WaysOutTest, SessionEndLogsAFailedSaveAndEnds)
{
    writeFile("Computerlist", lines({"SRV-FILE01"}));
    Form1& f = startProgram();
    // The folder is made after the start, so start-up runs undisturbed and only the save on the
    // way out fails.
    ASSERT_TRUE(QDir(folder()).mkdir("Settings"));
    // Kept so that the comparison below demands exactly one new line after the earlier contents.
    const QByteArray log = readFile("Jobs.log");

    f.closeRequest(unloadmode::AppWindows);

    EXPECT_EQ(endings(), 1);
    EXPECT_TRUE(tp().msg().boxes().empty());
    EXPECT_EQ(readFile("Jobs.log"), log + "Settings could not be written: Error  70  occured:   Permission denied\r\n");
    // The server list is intact although the save of Settings failed.
    EXPECT_EQ(readFile("Computerlist"), lines({"SRV-FILE01"}));
}

// When the job log cannot take the line either, it goes to standard error.
TEST_F(WaysOutTest, SessionEndWithoutAJobLogReportsOnStandardError)
{
    Form1& f = startProgram();
    ASSERT_TRUE(QDir(folder()).mkdir("Settings"));
    // Start-up has made the job log as a file, which has to go before a folder can take its name.
    ASSERT_TRUE(QFile::remove(filePath("Jobs.log")));
    ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));

    ::testing::internal::CaptureStderr();
    f.closeRequest(unloadmode::AppWindows);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(endings(), 1);
    EXPECT_TRUE(tp().msg().boxes().empty());
    // The message is searched for and not compared whole, so other output on standard error does
    // no harm.
    EXPECT_NE(err.find("Settings could not be written: Error  70  occured:   Permission denied"), std::string::npos)
        << err;
}

// The close box is a person's request: a failed save is shown in the standard box, then the program ends.
TEST_F(WaysOutTest, CloseBoxShowsAFailedSave)
{
    Form1& f = startProgram();
    ASSERT_TRUE(QDir(folder()).mkdir("Settings"));
    // Queued before close(), because the box opens inside that call.
    tp().msg().expect(" Error  70  occured:   Permission denied", OK);

    f.close();

    // The failed save is reported once and does not hold the program open.
    EXPECT_EQ(endings(), 1);
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, 16);
    EXPECT_EQ(tp().msg().boxes()[0].title, QString("Wardline"));
}

} // namespace
} // namespace wl::test
