// One rule for the names that may be a server's file, wherever a name enters and wherever a server's file is
// read, written or removed: a refused name gets "Invalid Servername !"; the program's own executable and any
// file that is no plain text file stay as they are, and their servers stay listed.

#include "ServersFixture.h"
#include "support/InputEvents.h"

#include "monitoring/Form10.h"
#include "monitoring/Form2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace wl::testing {
namespace {

using platform::mb::OK;

const QString kInvalidName = "Invalid Servername !";

// Bytes like an executable's: a header with NUL bytes, then code.
QByteArray binaryBytes()
{
    QByteArray bytes("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16);
    for (int i = 0; i < 40000; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    return bytes;
}

const QByteArray kServerFile = "Spooler;Spooler;Alert;;;;;\r\n[Properties:]\r\n[EOF]\r\n";

void writeBytesTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class ServerNameRuleTest : public ServersFixture {
protected:
    // The file name of the running program, as the program's folder would hold it.
    static QString programFile() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

    int invalidNameBoxes()
    {
        int count = 0;
        for (const auto& box : tp().msg().boxes())
            count += box.prompt == kInvalidName ? 1 : 0;
        return count;
    }
};

TEST_F(ServerNameRuleTest, TheProgramFileSurvivesEveryWayItsNameEnters)
{
    const QString program = programFile();
    const QString upper = program.toUpper();
    const QByteArray binary = binaryBytes();
    writeFile(program, binary);
    writeFile("Computers", upper.toLatin1() + "\r\nSRV-FILE01\r\n");
    writeFile("Computerlist", upper.toLatin1() + "\tmonitored\r\nSRV-FILE01\tmonitored\r\n");
    writeFile("SRV-FILE01", kServerFile);
    NetworkDescription network = smallNetwork();
    network.localComputer = program.toStdString();
    setNetwork(network);
    // Start-up meets the name in Computers and in Computerlist: one box, naming it.
    tp().msg().expect(kInvalidName + "  " + upper, OK);

    Form1& f = startProgram();

    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 9"}));
    for (int i = 0; i < f.Combo1->ListCount(); ++i)
        EXPECT_NE(f.Combo1->List(i).toUpper(), upper);
    EXPECT_EQ(readFile(program), binary) << "start-up's normalisation left the program alone";

    // "&Local " on a computer named like the program.
    tp().msg().expect(kInvalidName, OK);
    f.Command10->click();
    // "&Browse..." and "Add Server", in any letter case, with and without an extension.
    tp().dialogs().queueComputer(program);
    tp().msg().expect(kInvalidName, OK);
    f.Command3->click();
    for (const QString& typed : {program, upper + ".EXE"}) {
        f.Command13->click();
        Dialog1* d = openAddServerWindows().value(0);
        ASSERT_NE(d, nullptr);
        d->Text1->setText(typed);
        tp().msg().expect(kInvalidName, OK);
        d->OKButton->click();
        d->CancelButton->click();
    }
    // The server properties asked for by name, as the report asks for a row's server.
    tp().msg().expect(kInvalidName, OK);
    Form10::get().showFor(upper);
    EXPECT_FALSE(Form10::get().isVisible());

    EXPECT_EQ(invalidNameBoxes(), 5);
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 9"}));

    f.Command4_Click();
    EXPECT_EQ(readFile("Computerlist"), "SRV-FILE01\tmonitored\r\n");
    EXPECT_EQ(readFile(program), binary);
    EXPECT_TRUE(QFileInfo(filePath(program)).isFile());
}

// The file never decides whether a server is listed: three watched servers, the second one's file made odd,
// start, answer what start-up says, close: the three stay in Computerlist and Computers.
struct OddFileCase {
    const char* label;
    std::function<void(const QString& path)> make;
    const char* told; // what start-up says of the file, or nullptr when it is used as before
};

void PrintTo(const OddFileCase& c, std::ostream* os)
{
    *os << c.label;
}

class OddServerFileTest : public ServerNameRuleTest, public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddServerFileTest, KeepsTheServerListedAndTheFileAsItIs)
{
    const OddFileCase& c = GetParam();
    writeFile("Computers", "SRV-FILE01\r\nSRV-B\r\nSRV-DOWN\r\n");
    writeFile("Computerlist", "SRV-FILE01\tmonitored\r\nSRV-B\tmonitored\r\nSRV-DOWN\tmonitored\r\n");
    writeFile("SRV-FILE01", kServerFile);
    writeFile("SRV-DOWN", kServerFile);
    c.make(filePath("SRV-B"));
    const QByteArray before = QFileInfo(filePath("SRV-B")).isFile() ? readFile("SRV-B") : QByteArray();
    const QString told =
        c.told ? QStringLiteral("The file of the Server  SRV-B  is left as it is, ") + c.told + " !" : QString();
    Form1& f = startProgram();

    // Once, though the server is in both lists, and without waiting for an answer.
    EXPECT_TRUE(tp().msg().boxes().empty());
    ASSERT_EQ(tp().msg().notices().size(), c.told ? 1u : 0u);
    if (c.told) {
        EXPECT_EQ(tp().msg().notices()[0].prompt, told);
        EXPECT_EQ(tp().msg().notices()[0].style, platform::mb::Exclamation);
    }
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 9", "SRV-B 10", "SRV-DOWN 10"}));
    EXPECT_EQ(f.Combo1->ListCount(), 3);
    const QStringList log = QString::fromLatin1(readFile("Jobs.log")).split("\r\n");
    const QString leftAloneLine =
        c.told ? QStringLiteral("\tSRV-B\tFile of the Server left as it is, ") + c.told + ": no Service checked." : "";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const QString& l) { return c.told && l.endsWith(leftAloneLine); }),
              c.told ? 1 : 0);
    if (c.told) {
        EXPECT_EQ(readFile("SRV-B"), before) << "never rewritten";
        // Neither opened for setting up nor for its properties: each says why.
        select(f, "SRV-B");
        tp().msg().expect(told, OK);
        f.Command7_Click();
        EXPECT_FALSE(Form2::get().isVisible());
        tp().msg().expect(told, OK);
        f.mnuproperties_Click();
        EXPECT_FALSE(Form10::get().isVisible());
    } else {
        EXPECT_TRUE(readFile("SRV-B").endsWith("[EOF]\r\n")) << "a text file is normalised as before";
    }

    // The setup window's OK on another server changes that server's line only.
    select(f, "SRV-FILE01");
    f.Command7_Click();
    ASSERT_TRUE(Form2::get().isVisible());
    Form2::get().Command3_Click();
    f.Command4_Click();
    EXPECT_EQ(readFile("Computerlist"), "SRV-FILE01\tmonitored\r\nSRV-B\tmonitored\r\nSRV-DOWN\tmonitored\r\n");
    EXPECT_EQ(readFile("Computers"), "SRV-FILE01\r\nSRV-B\r\nSRV-DOWN\r\n");
    if (c.told)
        EXPECT_EQ(readFile("SRV-B"), before);
    EXPECT_EQ(tp().msg().pendingExpectations(), 0u);
}

const OddFileCase kOddFiles[] = {
    {"ExecuteMark",
     [](const QString& p) {
         writeBytesTo(p, "Spooler;Spooler;Alert;;;;;\r\n\r\n");
         QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
     },
     nullptr},
    {"NulAppended", [](const QString& p) { writeBytesTo(p, QByteArray("Spooler;Spooler;Alert;;;;;\r\nx\0y", 31)); },
     "it holds NUL bytes"},
    {"Folder", [](const QString& p) { QDir().mkpath(p + "/inside"); }, "it is no plain file"},
#ifndef _WIN32
    {"LinkToTheProgram",
     [](const QString& p) {
         // A link to the program's file (a second name on the same file is tried on the real binary).
         QFile::remove(p);
         ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), p));
     },
     "it is no plain file"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Files, OddServerFileTest, ::testing::ValuesIn(kOddFiles),
                         [](const ::testing::TestParamInfo<OddFileCase>& info) { return std::string(info.param.label); });

TEST_F(ServerNameRuleTest, TypedNamesAreCheckedAsTheyWillBeStored)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    f.Show();
    click(f.Command13);
    Dialog1* d = openAddServerWindows().value(0);
    ASSERT_NE(d, nullptr);
    d->Text1->setFocus();

    // A dotless i passes as a name of its own and upper-cases to an own file name; Cyrillic has no ANSI form.
    for (const QString& typed : {QString::fromUtf8("Settıngs"), QString::fromUtf8("Сервер-1")}) {
        d->Text1->clear();
        type(d->Text1, typed);
        ASSERT_EQ(d->Text1->Text(), typed);
        tp().msg().expect(kInvalidName, OK);
        pressKey(d->Text1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible()) << "the window stays for another try";
    }
    EXPECT_EQ(invalidNameBoxes(), 2);
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 7"}));
    EXPECT_EQ(readFile("Computerlist"), "SRV-FILE01\r\n");

    // A name ANSI holds once upper-cased goes in, upper-cased.
    d->Text1->clear();
    type(d->Text1, QString::fromUtf8("Süd-1"));
    pressKey(d->Text1, Qt::Key_Return);
    EXPECT_EQ(pane(f).value(1), QString::fromLatin1("S\xdc" "D-1 8"));
    EXPECT_EQ(readFile("Computerlist"), "SRV-FILE01\r\nS\xdc" "D-1\r\n");
}

TEST_F(ServerNameRuleTest, LocalRefusesAComputerNameThatCannotBeAServersFile)
{
    Form1& f = startProgram();
    f.Show();
    for (const char* local : {"COMPUTERS", "jobs.log", "WARD\r\nSTATION", "WARD\tSTATION"}) {
        NetworkDescription network = smallNetwork();
        network.localComputer = local;
        setNetwork(network);
        f.Text1->setText("BEFORE");
        tp().msg().expect(kInvalidName, OK);

        click(f.Command10);

        EXPECT_EQ(f.ListView2->count(), 0) << local;
        EXPECT_EQ(f.Text1->Text(), "BEFORE");
        EXPECT_EQ(f.Combo1->ListCount(), 0);
    }
    EXPECT_EQ(invalidNameBoxes(), 4);
}

// A server's file that stopped being a plain text file after the server entered the pane: every reader,
// writer and remover of server files leaves it as it is.
struct LateCase {
    const char* label;
    bool monitored;
    std::function<void(Form1&)> before; // while the file is still the server's own
    std::function<void(Form1&)> after;
};

void PrintTo(const LateCase& c, std::ostream* os)
{
    *os << c.label;
}

class LateForeignFileTest : public ServerNameRuleTest, public ::testing::WithParamInterface<LateCase> {};

void selectServer(Form1& f)
{
    const int item = f.ListView2->findItem("SRV-FILE01");
    ASSERT_NE(item, 0);
    f.ListView2->selectItem(item);
}

TEST_P(LateForeignFileTest, IsNeitherReadWrittenNorRemoved)
{
    const LateCase& c = GetParam();
    if (c.monitored)
        writeFile("Computers", "SRV-FILE01\r\n");
    writeFile("Computerlist", c.monitored ? "SRV-FILE01\tmonitored\r\n" : "SRV-FILE01\r\n");
    writeFile("SRV-FILE01", kServerFile);
    Form1& f = startProgram();
    if (c.before)
        c.before(f);
    const QByteArray binary = binaryBytes();
    writeFile("SRV-FILE01", binary);
    tp().msg().answerAll(OK);

    c.after(f);

    EXPECT_EQ(readFile("SRV-FILE01"), binary);
}

const LateCase kLateCases[] = {
    {"RemoveMonitored", true, {},
     [](Form1& f) {
         selectServer(f);
         f.Command14->click();
         EXPECT_EQ(f.ListView2->count(), 0) << "the item goes, the file stays";
     }},
    {"RemoveUnmonitored", false, {},
     [](Form1& f) {
         selectServer(f);
         f.Command14->click();
         EXPECT_EQ(f.ListView2->count(), 0);
     }},
    {"SetupWindowOpened", true, {},
     [](Form1& f) {
         selectServer(f);
         f.Command7_Click();
         EXPECT_FALSE(Form2::get().isVisible());
         EXPECT_EQ(Form2::get().List2->ListCount(), 0) << "no records read out of it";
     }},
    {"SetupWindowOpenedBeforeAndOk", true,
     [](Form1& f) {
         selectServer(f);
         f.Command7_Click();
         ASSERT_TRUE(Form2::get().isVisible());
         EXPECT_EQ(Form2::get().List2->ListCount(), 1);
     },
     [](Form1&) { Form2::get().Command3_Click(); }},
    {"PropertiesOpened", false, {},
     [](Form1& f) {
         selectServer(f);
         f.mnuproperties_Click();
         EXPECT_FALSE(Form10::get().isVisible());
     }},
    {"PropertiesOpenedBeforeAndOk", false,
     [](Form1& f) {
         selectServer(f);
         f.mnuproperties_Click();
         ASSERT_TRUE(Form10::get().isVisible());
     },
     [](Form1&) {
         Form10::get().Text2->setText("10.0.0.1");
         Form10::get().Command1_Click();
     }},
};

INSTANTIATE_TEST_SUITE_P(Operations, LateForeignFileTest, ::testing::ValuesIn(kLateCases),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace wl::testing
