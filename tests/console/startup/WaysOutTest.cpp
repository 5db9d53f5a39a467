#include "startup/ConsoleFixture.h"

#include "monitoring/Form2.h"
#include "platform/Win32Types.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace wl::test {
namespace {

using platform::tray::NIM_DELETE;

QList<QByteArray> fileLines(const QByteArray& bytes)
{
    return bytes.split('\n');
}

enum class Way { ExitButton, CloseRequest, FileExit, TrayExit };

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
    f.ListView2->addItem("SRV-NEW", 7);
    globals().settings.autopopup = false;
    platform::platform().sys.sound->PlaySoundA(std::string("alarm.wav"),
                                               win32::SND_ASYNC | win32::SND_NODEFAULT | win32::SND_LOOP);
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
    ASSERT_EQ(plays.size(), playsBefore + (c.stopsSound ? 1 : 0));
    if (c.stopsSound) {
        EXPECT_FALSE(plays.back().name.has_value());
        EXPECT_EQ(plays.back().flags, 0u);
    }
    ASSERT_FALSE(tp().tray().calls().empty());
    EXPECT_EQ(tp().tray().calls().back().message, NIM_DELETE);
    EXPECT_FALSE(tp().tray().visible());
    // Nothing of the main window runs any more.
    for (WindowTimer* t : {f.Timer1, f.Timer2, f.Timer5, f.Timer6, f.Timer8, f.Timer9})
        EXPECT_FALSE(t->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, WayOutTableTest,
                         ::testing::Values(WayCase{"ExitProgram", Way::ExitButton, true, true},
                                           WayCase{"CloseRequest", Way::CloseRequest, true, true},
                                           WayCase{"FileExit", Way::FileExit, false, true},
                                           WayCase{"TrayExit", Way::TrayExit, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PositionOnExitTest : public WaysOutTest, public ::testing::WithParamInterface<WayCase> {};

// "&Exit Program" stores the position whatever it is; a close request only a left or top greater than 0.
TEST_P(PositionOnExitTest, NegativeLeftEdge)
{
    writeFile("Settings", settingsFile("True", "300", "450"));
    Form1& f = startProgram();
    ASSERT_EQ(f.Left(), 300);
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
    tp().msg().expectMatching([](const QString& p) { return p.startsWith("Error : "); }, "rejected profile", OK,
                              [] { Form1::get().mnuTrayExit_Click(); });
    Form1& f = startProgram();
    EXPECT_EQ(endings(), 1);
    EXPECT_FALSE(f.Timer5->Enabled());
    EXPECT_FALSE(fileExists("Interval"));
    EXPECT_FALSE(fileExists("Jobs.log"));
    EXPECT_TRUE(tp().clock().sleeps().empty());
}

// Computerlist that exists but cannot be read at start-up: the pane starts empty, and the saving ways out
// must not replace the user's inventory with it.
TEST_F(WaysOutTest, UnreadableComputerlistIsNotOverwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop the superuser";
    writeFile("Computerlist", lines({"SRV-FILE01", "SRV-DOWN"}));
    QFile::setPermissions(filePath("Computerlist"), QFileDevice::WriteOwner);
    Form1& f = startProgram();
    EXPECT_EQ(f.ListView2->count(), 0);
    f.Command4_Click();
    QFile::setPermissions(filePath("Computerlist"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile("Computerlist"), lines({"SRV-FILE01", "SRV-DOWN"}));
    EXPECT_TRUE(fileExists("Settings"));
}

// The same rule when Computerlist is no file at all: the way out writes Settings and reports nothing.
TEST_F(WaysOutTest, ComputerlistThatIsAFolderIsLeftAlone)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Computerlist"));
    writeFile("Computers", lines({"SRV-FILE01"}));
    Form1& f = startProgram();
    EXPECT_EQ(f.ListView2->count(), 0);
    f.close();
    EXPECT_EQ(endings(), 1);
    EXPECT_TRUE(QFileInfo(filePath("Computerlist")).isDir());
    EXPECT_TRUE(fileExists("Settings"));
}

} // namespace
} // namespace wl::test
