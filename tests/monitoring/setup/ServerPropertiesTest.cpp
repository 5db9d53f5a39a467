// The server properties window: how it reads a server file's service part and properties block, and what its
// OK writes back.

#include "SetupFixture.h"

#include "common/FileFixture.h"

#include <QDir>

namespace wl::testing {
namespace {

class ServerPropertiesTest : public SetupFixture {
protected:
    // Opens the window from the servers pane for the server.
    Form10& openProperties(const QString& server)
    {
        // The selection has to come first: the menu handler takes no argument, so the pane's
        // selected row is what tells it which server to open.
        selectServer(server);
        Form1::get().mnuproperties_Click();
        return Form10::get();
    }
};

TEST_F(ServerPropertiesTest, ShowsServicesAndFieldsOfTheBlock)
{
    startWithPane();
    // The service part is whatever stands above [Properties:]. It mixes a full record, a line with
    // no semicolon and a record with no actions, so that the two lists checked below come out
    // different.
    writeFile("SRV-A", lines({"Spooler Service;Spooler;Alert;;;;;",
                              "a line without semicolon",
                              "Dfs;Dfs;;;;;;",
                              "[Properties:]",
                              "[Servername / Alias:]",
                              "PRINT01",
                              "[IP Address / Subnet:]",
                              "10.0.0.5 / 24",
                              "[Role / Priority:]",
                              "Print / high",
                              "[Location / Department:]",
                              "Basement",
                              "[Responsibles / Contact:]",
                              "Ann",
                              "Bob",
                              "[Action list for monitoring staff]",
                              "Call Ann",
                              "[Remarks / Comments:]",
                              "",
                              "[EOF]"}));
    Form10& w = openProperties("SRV-A");

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Server Properties");
    EXPECT_EQ(w.Frame1->title(), "Properties of : SRV-A");
    EXPECT_EQ(w.Text9->Text(), "SRV-A");
    // The shown list takes the text before the first semicolon, so "Spooler
    // Service;Spooler;Alert;;;;;" gives "Spooler Service". The line with no semicolon has no name
    // to show and is left out.
    EXPECT_EQ(rows(w.List2), (QStringList{"Spooler Service", "Dfs"}));
    // The raw list keeps the three lines whole and in file order, including the one that names no
    // service, so its row numbers do not match those of the shown list: "Dfs" is row 1 there and
    // row 2 here.
    EXPECT_EQ(rows(w.List1),
              (QStringList{"Spooler Service;Spooler;Alert;;;;;", "a line without semicolon", "Dfs;Dfs;;;;;;"}));
    EXPECT_EQ(w.Text1->Text(), "PRINT01");
    EXPECT_EQ(w.Text2->Text(), "10.0.0.5 / 24");
    EXPECT_EQ(w.Text3->Text(), "Print / high");
    EXPECT_EQ(w.Text4->Text(), "Basement");
    // The lines up to the next header are joined with a break between them and none after the
    // last: "Ann" and "Bob" become one text with a single break.
    EXPECT_EQ(Form10::multiLineText(w.Text5), "Ann\r\nBob");
    EXPECT_EQ(Form10::multiLineText(w.Text6), "Call Ann");
    // One empty line between the header and [EOF] stands for an empty text, not for a line break.
    EXPECT_EQ(Form10::multiLineText(w.Text7), "");
    // The window itself was found visible above, so a false here means that the widget is hidden
    // and not merely that its parent is.
    for (QWidget* hidden :
         {static_cast<QWidget*>(w.Text8), static_cast<QWidget*>(w.List1), static_cast<QWidget*>(w.Text9)})
        EXPECT_FALSE(hidden->isVisible());
}

// One file content that serves both as the input and as the expected output.
struct RoundTripCase {
    const char* name;
    QStringList lines;
};

// The second case holds what a rewrite could easily lose: a service line with no semicolon, an
// empty value, texts of several lines, and a last text followed by an empty line, which has to be
// read as a closing break and written as that same empty line.
const RoundTripCase RoundTripCases[] = {
    {"Template", templateLines()},
    {"RecordsAndValues",
     {"Spooler Service;Spooler;Alert;;;;;",
      "kept as is",
      "[Properties:]",
      "[Servername / Alias:]",
      "PRINT01",
      "[IP Address / Subnet:]",
      "10.0.0.5",
      "[Role / Priority:]",
      "",
      "[Location / Department:]",
      "Hall 2",
      "[Responsibles / Contact:]",
      "Ann",
      "Bob",
      "[Action list for monitoring staff]",
      "1. call",
      "2. restart",
      "[Remarks / Comments:]",
      "ends with a break",
      "",
      "[EOF]"}},
};

class PropertiesRoundTripTest : public ServerPropertiesTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PropertiesRoundTripTest, OkWithoutChangesWritesTheSameFile)
{
    startWithPane();
    writeFile("SRV-A", lines(GetParam().lines));
    // The comparison is made on raw bytes, so a changed line ending or a missing final break fails
    // the test as well as a changed value.
    const QByteArray before = readFile("SRV-A");
    Form10& w = openProperties("SRV-A");
    w.Command1_Click();
    EXPECT_EQ(readFile("SRV-A"), before);
    EXPECT_FALSE(Form10::get().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, PropertiesRoundTripTest, ::testing::ValuesIn(RoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerPropertiesTest, RecordsWithoutBlockGetANewBlockWithTheValues)
{
    startWithPane();
    writeFile("SRV-A", lines({"Spooler Service;Spooler;Alert;;;;;", "Dfs;Dfs;;;;;;"}));
    Form10& w = openProperties("SRV-A");
    // With no [Properties:] header to end the service part, it runs to the end of the file and
    // both records are kept.
    EXPECT_EQ(w.List1->ListCount(), 2);
    for (TextBox* box : {w.Text1, w.Text2, w.Text3, w.Text4})
        EXPECT_EQ(box->Text(), "");
    w.Text2->setText("10.1.1.1");
    // The closing break is deliberate: it has to survive as an empty third line in the file.
    Form10::setMultiLineText(w.Text5, "Ann\r\nBob\r\n");
    w.Command1_Click();

    QStringList expected = {"Spooler Service;Spooler;Alert;;;;;", "Dfs;Dfs;;;;;;"};
    expected << templateLines();
    // The template has an empty line under this header; the value replaces it and adds no line, so
    // the headers below stay where they are.
    expected[expected.indexOf("[IP Address / Subnet:]") + 1] = "10.1.1.1";
    const qsizetype responsibles = expected.indexOf("[Responsibles / Contact:]");
    // A text of several lines makes the block longer. "Ann" takes the template's empty line, "Bob"
    // is inserted at offset 2, and the closing break becomes the empty line at offset 3, ahead of
    // the next header.
    expected[responsibles + 1] = "Ann";
    expected.insert(responsibles + 2, "Bob");
    expected.insert(responsibles + 3, "");
    EXPECT_EQ(fileLines("SRV-A"), expected);

    // Read back, the text keeps its closing line break.
    Form10& again = openProperties("SRV-A");
    EXPECT_EQ(Form10::multiLineText(again.Text5), "Ann\r\nBob\r\n");
}

TEST_F(ServerPropertiesTest, AHeaderTypedIntoATextEndsThatTextAtTheNextReading)
{
    startWithPane();
    writeFile("SRV-A", lines(templateLines()));
    Form10& w = openProperties("SRV-A");
    // This text belongs to the last header of the block, so the typed [EOF] comes before the
    // block's own. The reader stops at the first one it meets and "after" is no longer part of the
    // text.
    Form10::setMultiLineText(w.Text7, "before\r\n[EOF]\r\nafter");
    w.Command1_Click();
    Form10& again = openProperties("SRV-A");
    EXPECT_EQ(Form10::multiLineText(again.Text7), "before");
}

TEST_F(ServerPropertiesTest, HeadersOutOfPlaceLeaveTheirFieldsEmpty)
{
    startWithPane();
    // The address and alias headers have changed places; the others keep their usual order.
    writeFile("SRV-A",
              lines({"[Properties:]", "[IP Address / Subnet:]", "10.0.0.5", "[Servername / Alias:]", "PRINT01",
                     "[Role / Priority:]", "Print", "[Location / Department:]", "Hall", "[Responsibles / Contact:]",
                     "Ann", "[Action list for monitoring staff]", "", "[Remarks / Comments:]", "", "[EOF]"}));
    Form10& w = openProperties("SRV-A");
    // The first header read is not the alias header: the alias stays empty and that line is used up.
    EXPECT_EQ(w.Text1->Text(), "");
    // The mismatch at the first header carries on downwards: "Print" and "Hall" stand under
    // headers that are in the right order, yet they are not read either. A change that searches
    // for the headers by name would alter this result.
    EXPECT_EQ(w.Text2->Text(), "");
    EXPECT_EQ(w.Text3->Text(), "");
    EXPECT_EQ(w.Text4->Text(), "");
}

TEST_F(ServerPropertiesTest, MissingFileIsCreatedEmptyAndGetsTheBlockAlone)
{
    startWithPane();
    Form10& w = openProperties("SRV-B");
    // Opening the window is enough to create the file, with zero bytes. The block is not written
    // until OK, so a Cancel here would leave an empty file behind.
    EXPECT_TRUE(fileExists("SRV-B"));
    EXPECT_EQ(readFile("SRV-B"), QByteArray());
    EXPECT_EQ(w.List2->ListCount(), 0);
    w.Command1_Click();
    EXPECT_EQ(fileLines("SRV-B"), templateLines());
}

TEST_F(ServerPropertiesTest, FileRemovedWhileOpenIsNotMadeAgain)
{
    startWithPane();
    Form10& w = openProperties("SRV-B");
    // The file existed when the window opened, so the removal falls between the reading and OK.
    // This differs from a file missing at opening, which is created.
    ASSERT_TRUE(QFile::remove(filePath("SRV-B")));
    w.Text1->setText("gone");
    tp().msg().expect("The file of this server does not exist any more, the properties were not saved !",
                      platform::mb::OK);
    mouseOn(w.Command1);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Exclamation);
    EXPECT_FALSE(fileExists("SRV-B"));
    // The refusal leaves the window open with the typed value, so the user's input is not lost
    // along with the file.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1->Text(), "gone");
}

TEST_F(ServerPropertiesTest, OkKeepsTheServiceLinesTheFileHoldsThen)
{
    startWithPane();
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines()));
    Form10& w = openProperties("SRV-A");
    // Typed before the records change, so that OK has to bring together a value from the window
    // and service lines from the file.
    w.Text1->setText("PRINT01");

    // The setup window's OK rewrites the records while the properties window is open.
    Form2& s = openFor("SRV-A");
    // Dfs is added first and row 0, Spooler, is removed after it, which leaves Dfs as the single
    // record when the setup window's OK writes the file.
    addWatched("Dfs Service", {"Restart Service"});
    click(s.List2, 0);
    s.Command2_Click();
    s.Command3_Click();
    ASSERT_EQ(fileLines("SRV-A").first(), "Dfs Service;Dfs;Restart Service;;;;;");

    mouseOn(w.Command1);
    // Writing back the lines read at opening would bring Spooler back and drop Dfs. OK has to take
    // the service lines from the file as it is at that moment and replace just the block.
    QStringList expected = QStringList{"Dfs Service;Dfs;Restart Service;;;;;"} + templateLines();
    expected[expected.indexOf("[Servername / Alias:]") + 1] = "PRINT01";
    EXPECT_EQ(fileLines("SRV-A"), expected);
}

struct PropertiesFailureCase {
    const char* name;
    bool folderInPlace; // a folder takes the file's place: it cannot be read; else the file cannot be written
};

const PropertiesFailureCase PropertiesFailureCases[] = {{"Unreadable", true}, {"Unwritable", false}};

class PropertiesFailureTest : public ServerPropertiesTest,
                              public ::testing::WithParamInterface<PropertiesFailureCase> {};

TEST_P(PropertiesFailureTest, OkSaysSoAndKeepsTheWindowAndTheValues)
{
    startWithPane();
    const QByteArray before = lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines());
    writeFile("SRV-A", before);
    Form10& w = openProperties("SRV-A");
    w.Text2->setText("10.0.0.5");
    Form10::setMultiLineText(w.Text6, "1. call\r\n2. restart");
    // The two cases fail in different ways, so the match covers the frame of the message and
    // leaves out the error's number and text.
    tp().msg().expectMatching([](const QString& p) { return p.startsWith(" Error  ") && p.contains("  occured:   "); },
                              "file error", platform::mb::OK);
    if (GetParam().folderInPlace) {
        ASSERT_TRUE(QFile::remove(filePath("SRV-A")));
        ASSERT_TRUE(QDir(folder()).mkdir("SRV-A"));
        mouseOn(w.Command1);
        EXPECT_TRUE(QFileInfo(filePath("SRV-A")).isDir());
    } else {
        // The limit is the size of the present content. The address and the two lines typed above
        // make the new content longer, so writing it cannot succeed.
        const test::FileSizeLimit limit(before.size());
        mouseOn(w.Command1);
        // A failed write must leave the old bytes whole; a file truncated before the new content
        // is known to fit would fail here.
        EXPECT_EQ(readFile("SRV-A"), before);
    }
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text2->Text(), "10.0.0.5");
    EXPECT_EQ(Form10::multiLineText(w.Text6), "1. call\r\n2. restart");
}

INSTANTIATE_TEST_SUITE_P(Files, PropertiesFailureTest, ::testing::ValuesIn(PropertiesFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerPropertiesTest, FileThatCannotBeMadeSaysSoAndOpensNothing)
{
    Form1& f = startWithPane();
    // The data folder has gone.
    f.Text7->setText(folder() + "/gone");
    tp().msg().expect(" Error  76  occured:   Path not found", platform::mb::OK);
    selectServer("SRV-B");
    Form1::get().mnuproperties_Click();
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
    // The window may not have been loaded at all, so that is asked first and get() is called just
    // for a loaded one.
    EXPECT_FALSE(DefaultInstance<Form10>::ifLoaded() && Form10::get().isVisible());
}

TEST_F(ServerPropertiesTest, CancelWritesNothingAndAnotherServerRefillsTheWindow)
{
    startWithPane();
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;;;;;;"} + templateLines()));
    const QByteArray before = readFile("SRV-A");
    Form10& w = openProperties("SRV-A");
    w.Text1->setText("changed");
    w.Command2_Click();
    EXPECT_EQ(readFile("SRV-A"), before);

    // The changed value is left in the window with neither OK nor Cancel, and the window is then
    // opened for another server.
    openProperties("SRV-A").Text1->setText("changed");
    Form10& other = openProperties("SRV-B");
    // The text typed for SRV-A must not carry over, or the OK below would write it into the file
    // of SRV-B.
    EXPECT_EQ(other.Text1->Text(), "");
    EXPECT_EQ(other.List2->ListCount(), 0);
    other.Command1_Click();
    EXPECT_EQ(readFile("SRV-A"), before);
    EXPECT_EQ(fileLines("SRV-B"), templateLines());
}

} // namespace
} // namespace wl::testing
