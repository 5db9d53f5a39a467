/*
 * Drives the servers pane of the started program as a user would and checks everything an action
 * may touch: the pane, the current server in Text1, the chooser Combo1, the files Computerlist and
 * Computers, the server's own file and the network sessions. A typical test writes the files
 * first, calls startProgram, which reads them, and then queues the answers to dialogs and message
 * boxes before the click that brings them up. The pane is compared as "NAME icon", where 7 and 8
 * are an unmonitored server that answers or is silent, and 9 and 10 the same for a monitored one.
 * Tables of cases cover adding, removing and the change of these images, and single tests cover
 * selection, menus, maintenance and timers.
 */
#include "ServersFixture.h"

#include "common/FileFixture.h"
#include "support/InputEvents.h"

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "monitoring/Form2.h"
#include "platform/Win32Types.h"
#include "platform/scripted/ForwardingIcmpEcho.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace wl::testing {
namespace {

using platform::mb::Cancel;
using platform::mb::OK;

// These prompts are compared character by character, so the blank before the exclamation mark and
// the one at the end of kSelectItem belong to them.
const QString kAlreadyListed = "Item already exists !";
const QString kInvalidName = "Invalid Servername !";
const QString kSelectItem = "Please select an Item ";

// Gives a box in the form the fixture's boxes() returns, prompt, style and title:
// info(kAlreadyListed) is "Item already exists !|64|Wardline".
QString info(const QString& prompt)
{
    return prompt + "|64|Wardline";
}

// ---- Computerlist --------------------------------------------------------------------------------------------

struct LineCase {
    const char* label;
    const char* line;
    const char* name;
    bool monitored;
};

// The parser is a static function of Form1, so these cases need neither the program nor any file.
class ComputerlistLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ComputerlistLineTest, ReadsNameAndMark)
{
    const Form1::ComputerlistEntry entry = Form1::computerlistentry(QString::fromLatin1(GetParam().line));
    EXPECT_EQ(entry.name, QString::fromLatin1(GetParam().name));
    EXPECT_EQ(entry.monitored, GetParam().monitored);
}

// The mark is exactly a tab and "monitored" at the end of the line. When it is there the name
// stops at the first tab, so "SRV1\tnote\tmonitored" gives SRV1; when it is not, the whole line is
// the name, with any tab and trailing blanks kept.
const LineCase kLineCases[] = {
    {"BareName", "SRV-FILE01", "SRV-FILE01", false},
    {"NameTabMonitored", "srv-file01\tmonitored", "srv-file01", true},
    {"TextBeforeTheFirstTab", "SRV1\tnote\tmonitored", "SRV1", true},
    {"MarkIsCaseSensitive", "SRV1\tMonitored", "SRV1\tMonitored", false},
    {"MarkWithoutTabIsAName", "SRVmonitored", "SRVmonitored", false},
    {"NameWithBlanks", "MY SERVER ", "MY SERVER ", false},
};

INSTANTIATE_TEST_SUITE_P(Lines, ComputerlistLineTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.label); });

class ServersPaneTest : public ServersFixture {};

TEST_F(ServersPaneTest, ComputerlistRoundTripKeepsSpellingAndMarks)
{
    // The last line has no line end and is not taken over: LOST appears neither in the pane nor in
    // the file written back.
    writeFile("Computerlist", "srv-file01\r\nSRV-DOWN\tmonitored\r\nWARDSTATION\r\nLOST");
    Form1& f = startProgram();

    EXPECT_EQ(pane(f), QStringList({"srv-file01 7", "SRV-DOWN 10", "WARDSTATION 7"}));
    f.writecomputerlist();
    // Names go back as they were spelled, so srv-file01 is not upper-cased by a load and a save.
    EXPECT_EQ(readFile("Computerlist"), "srv-file01\r\nSRV-DOWN\tmonitored\r\nWARDSTATION\r\n");
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ServersPaneTest, SavingDropsTheSessionOfEveryListedServer)
{
    writeFile("Computerlist", "SRV-FILE01\r\nWARDSTATION\r\n");
    Form1& f = startProgram();
    tp().msg().expect("Net Connection to  SRV-FILE01  Successful!        ", OK);
    // Opens the session whose end is checked below; the box expected above is validate's report of
    // success.
    f.validate("SRV-FILE01");
    ASSERT_TRUE(sim().hasSession("SRV-FILE01"));

    f.writecomputerlist();

    EXPECT_FALSE(sim().hasSession("SRV-FILE01"));
}

TEST_F(ServersPaneTest, SaveThatCannotWriteIsReportedAndKeepsSessions)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    tp().msg().expect("Net Connection to  SRV-FILE01  Successful!        ", OK);
    f.validate("SRV-FILE01");
    // The file's place is taken by a folder.
    QFile::remove(filePath("Computerlist"));
    // A folder of the same name cannot be opened for writing, so the save fails whatever rights
    // the user has.
    ASSERT_TRUE(QDir(folder()).mkdir("Computerlist"));
    // Only the fixed parts of the message are matched, since the error number and its text lie
    // between and after them.
    tp().msg().expectMatching([](const QString& p) { return p.startsWith(" Error  ") && p.contains("  occured:   "); },
                              "the write error", OK);

    f.writecomputerlist();

    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Critical);
    // The sessions are dropped only by a save that worked; compare the test before this one.
    EXPECT_TRUE(sim().hasSession("SRV-FILE01"));
}

// ---- Local ---------------------------------------------------------------------------------------------------

TEST_F(ServersPaneTest, LocalAddsTheComputerOnceWithoutPingAndWithoutSaving)
{
    NetworkDescription network = smallNetwork();
    // In small letters, to show that the name is upper-cased before it reaches the pane, Text1 and
    // the chooser.
    network.localComputer = "wardstation";
    network.computers[0].reachable = false; // no ping: the item is shown reachable all the same
    setNetwork(network);
    Form1& f = startProgram();

    f.Command10->click();

    EXPECT_EQ(pane(f), QStringList({"WARDSTATION 7"}));
    EXPECT_EQ(f.Text1->Text(), "WARDSTATION");
    EXPECT_EQ(globals().console.currentserver, "WARDSTATION");
    EXPECT_EQ(f.Combo1->ListCount(), 1);
    EXPECT_EQ(f.Combo1->Text(), "WARDSTATION");
    // Local changes the pane but not the file, unlike Browse and "Add Server", which save at once.
    EXPECT_FALSE(fileExists("Computerlist"));

    // Again: the current server changes, then the duplicate is refused.
    f.Text1->setText("SRV-FILE01");
    tp().msg().expect(kAlreadyListed, OK);
    f.Command10->click();
    // Text1 already holds the local name although the item was refused, so the current server is
    // set before the check for duplicates.
    EXPECT_EQ(f.Text1->Text(), "WARDSTATION");
    EXPECT_EQ(pane(f), QStringList({"WARDSTATION 7"}));
    EXPECT_EQ(f.Combo1->ListCount(), 1);
    EXPECT_EQ(boxes(), QStringList({info(kAlreadyListed)}));
}

// ---- Browse --------------------------------------------------------------------------------------------------

struct AddCase {
    // One row type serves both Browse and "Add Server", so that the two ways of adding a server
    // can be held against the same kinds of names.
    const char* label;
    std::optional<const char*> name; // none: cancelled
    const char* box;                 // "" when none
    QStringList pane;
    const char* computerlist;
    const char* currentServer; // Browse only
};

// Must be defined ahead of the tables: their rows keep plain pointers into its bytes, which stay
// valid because the array is constant and lives as long as the program.
const QByteArray kListed = "SRV-FILE01\r\n";
// With its rewrite's temporary name (15 characters more) longer than the file system's 255.
const QByteArray kTooLong(241, 'w');
// Its 241 characters and the 15 of the temporary name make 256, one more than the 255 allowed.
// Browse shows the chosen name upper-cased even when it refuses it, so the expected text needs
// this form.
const QByteArray kTooLongUpper = kTooLong.toUpper();

const AddCase kBrowseCases[] = {
    {"Cancelled", std::nullopt, "", {"SRV-FILE01 7"}, kListed, "BEFORE"},
    {"Reachable", "wardstation", "", {"SRV-FILE01 7", "WARDSTATION 7"}, "SRV-FILE01\r\nWARDSTATION\r\n", "WARDSTATION"},
    {"Unreachable", "SRV-DOWN", "", {"SRV-FILE01 7", "SRV-DOWN 8"}, "SRV-FILE01\r\nSRV-DOWN\r\n", "SRV-DOWN"},
    {"ListedInOtherCase", "srv-file01", "Item already exists !", {"SRV-FILE01 7"}, kListed, "SRV-FILE01"},
    {"Empty", "", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"DotDot", "..", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ".."},
    {"PathCharacters", "a\\b", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "A\\B"},
    {"OwnFileName", "computers", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "COMPUTERS"},
    {"NotAnsi", "Сервер-1", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "СЕРВЕР-1"},
    {"OwnFileNameOnceUpperCased", "Settıngs", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "SETTINGS"},
    {"LineBreak", "SRV\r\nX", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "SRV\r\nX"},
    {"TooLongForItsRewrite", kTooLong.constData(), "Invalid Servername !", {"SRV-FILE01 7"}, kListed,
     kTooLongUpper.constData()},
    {"SuperscriptDevice", "com\xc2\xb2", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "COM\xc2\xb2"},
    {"DeviceBlankExtension", "conout$ .log", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "CONOUT$ .LOG"},
    {"DeviceZero", "lpt0", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "LPT0"},
    {"HelpFile", "wdlhelp.chm", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, "WDLHELP.CHM"},
};

class BrowseTest : public ServersFixture, public ::testing::WithParamInterface<AddCase> {};

TEST_P(BrowseTest, AddsTheChosenServer)
{
    const AddCase& c = GetParam();
    writeFile("Computerlist", kListed);
    Form1& f = startProgram();
    f.Text1->setText("BEFORE");
    // Only Computerlist may change: no name becomes a file of its own.
    const QStringList files = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // An empty optional makes the dialog return as cancelled, which is not the same as choosing an
    // empty name: that one is refused with a box.
    tp().dialogs().queueComputer(c.name ? std::optional<QString>(QString::fromUtf8(*c.name)) : std::nullopt);
    // An empty box text means that none may appear, so no answer is queued for that row.
    if (*c.box)
        tp().msg().expect(QString::fromLatin1(c.box), OK);

    f.Command3->click();

    EXPECT_EQ(pane(f), c.pane);
    EXPECT_EQ(readFile("Computerlist"), QByteArray(c.computerlist));
    EXPECT_EQ(f.Text1->Text(), QString::fromUtf8(c.currentServer));
    EXPECT_EQ(boxes(), *c.box ? QStringList({info(QString::fromLatin1(c.box))}) : QStringList());
    EXPECT_EQ(sim().openHandleCount(), 0u);
    // Compares the folder with the listing taken after start-up: names such as "a\b" or "lpt0"
    // must not have left a file, nor a save its temporary one.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
}

INSTANTIATE_TEST_SUITE_P(Choices, BrowseTest, ::testing::ValuesIn(kBrowseCases),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.label); });

TEST_F(ServersPaneTest, BrowserOffersTheNetworkAndClearsTheServiceViewFirst)
{
    Form1& f = startProgram();
    f.ListView1->addItem("Spooler", 1);
    f.Label1->setText("Services on SRV-FILE01:");
    f.List1->AddItem("Print Spooler");
    f.List2->AddItem("Fax");
    for (TextBox* box : {f.Text2, f.Text3, f.Text4, f.Text5, f.Text6})
        box->setText("detail");
    // The setup window has a service list of its own, filled here to show that Browse clears it
    // along with the main window's.
    Form2::get().ListView1->addItem("Spooler");
    f.Timer1->setEnabled(true);
    // The dialog is cancelled, so the clearing checked below cannot be the effect of choosing a
    // server.
    tp().dialogs().queueComputer(std::nullopt);

    f.Command3->click();

    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    EXPECT_EQ(tp().dialogs().calls()[0].title, "Select Computer :   ");
    // Offered in the order of the simulated network, the local computer included.
    EXPECT_EQ(tp().dialogs().calls()[0].computers, QStringList({"WARDSTATION", "SRV-FILE01", "SRV-DOWN"}));
    EXPECT_EQ(f.ListView1->count(), 0);
    EXPECT_EQ(f.Label1->text(), "Services:");
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(Form2::get().ListView1->count(), 0);
    // The timer was running before the click, so Browse itself must have stopped it.
    EXPECT_FALSE(f.Timer1->Enabled());
    for (TextBox* box : {f.Text2, f.Text3, f.Text4, f.Text5, f.Text6})
        EXPECT_EQ(box->Text(), "");
}

// ---- Add Server ----------------------------------------------------------------------------------------------

const AddCase kTypedCases[] = {
    {"Reachable", "wardstation", "", {"SRV-FILE01 7", "WARDSTATION 7"}, "SRV-FILE01\r\nWARDSTATION\r\n", ""},
    {"Unreachable", "SRV-DOWN", "", {"SRV-FILE01 7", "SRV-DOWN 8"}, "SRV-FILE01\r\nSRV-DOWN\r\n", ""},
    {"UnknownName", "NOSUCHHOST", "", {"SRV-FILE01 7", "NOSUCHHOST 8"}, "SRV-FILE01\r\nNOSUCHHOST\r\n", ""},
    {"ListedInOtherCase", "Srv-File01", "Item already exists !", {"SRV-FILE01 7"}, kListed, ""},
    {"Empty", "", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"DotDot", "..", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"PathCharacters", "..\\x", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"OwnFileName", "jobs.log", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"NotAnsi", "Сервер-1", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"OwnFileNameOnceUpperCased", "Settıngs", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"LineBreak", "SRV\r\nX", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"TooLongForItsRewrite", kTooLong.constData(), "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"SuperscriptDevice", "lpt\xc2\xb3.txt", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"DeviceBlankExtension", "CON .txt", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"DeviceZeroWithExtension", "com0.log", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
    {"HelpFile", "WdlHelp.chm", "Invalid Servername !", {"SRV-FILE01 7"}, kListed, ""},
};

// Runs the typed names of kTypedCases through the window opened by Command13; the currentServer
// column is not used here.
class AddServerTest : public ServersFixture, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddServerTest, AddsTheTypedServer)
{
    const AddCase& c = GetParam();
    writeFile("Computerlist", kListed);
    Form1& f = startProgram();
    f.Text1->setText("BEFORE");
    f.Command13->click();
    QList<Dialog1*> open = openAddServerWindows();
    // Asserted, not just expected, because the next line takes the first element.
    ASSERT_EQ(open.size(), 1);
    Dialog1* d = open[0];
    EXPECT_EQ(d->windowTitle(), "Add Server");
    // Dereferenced without a check: each row of kTypedCases has a name. A row without one would
    // need its own path here.
    d->Text1->setText(QString::fromUtf8(*c.name));
    if (*c.box)
        tp().msg().expect(QString::fromLatin1(c.box), OK);

    d->OKButton->click();

    EXPECT_EQ(pane(f), c.pane);
    EXPECT_EQ(readFile("Computerlist"), QByteArray(c.computerlist));
    // Unlike Browse, adding a typed server leaves the current server alone, whether the name is
    // accepted or refused.
    EXPECT_EQ(f.Text1->Text(), "BEFORE");
    EXPECT_EQ(boxes(), *c.box ? QStringList({info(QString::fromLatin1(c.box))}) : QStringList());
    // A refused name leaves the window open for another try; an added one closes it.
    EXPECT_EQ(openAddServerWindows().size(), *c.box ? 1 : 0);
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Names, AddServerTest, ::testing::ValuesIn(kTypedCases),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.label); });

TEST_F(ServersPaneTest, AddServerWindowIsFreshAtEachOpeningAndCancelReleasesIt)
{
    Form1& f = startProgram();
    // The menu's answer is queued before the mouse event, because the popup opens and returns
    // within that call.
    tp().dialogs().queuePopup(QString("Add Server..."));
    f.ListView2_MouseDown(2, 0, 0, 0);
    QList<Dialog1*> open = openAddServerWindows();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->Text1->Text(), "");
    // As the default button, OK is what the Return key presses in the window.
    EXPECT_TRUE(open[0]->OKButton->isDefault());
    // Text left behind on purpose: the window opened next must not show it.
    open[0]->Text1->setText("typed");

    open[0]->CancelButton->click();

    EXPECT_TRUE(openAddServerWindows().isEmpty());
    // Cancel adds nothing, although a valid name had been typed.
    EXPECT_EQ(f.ListView2->count(), 0);
    f.Command13->click();
    open = openAddServerWindows();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->Text1->Text(), "");
}

// ---- Selection and the context menu --------------------------------------------------------------------------

TEST_F(ServersPaneTest, SelectingAnItemMakesItTheCurrentServer)
{
    writeFile("Computerlist", "srv-file01\r\nSRV-DOWN\r\n");
    Form1& f = startProgram();
    f.Text1->setText("BEFORE");
    f.ListView1->addItem("Spooler", 1);

    f.ListView2_Click(); // nothing selected: nothing changes
    EXPECT_EQ(f.Text1->Text(), "BEFORE");
    EXPECT_EQ(f.ListView1->count(), 1);

    select(f, "srv-file01");
    f.ListView2_Click();
    // The current server is upper-cased while the tool tip below keeps the spelling of the list.
    EXPECT_EQ(f.Text1->Text(), "SRV-FILE01");
    EXPECT_EQ(f.ListView2->toolTip(), "srv-file01");
    EXPECT_EQ(f.ListView1->count(), 0);
    EXPECT_EQ(f.Label1->text(), "Services:");
}

TEST_F(ServersPaneTest, DoubleClickListsTheServersServices)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    // Left over from another server, so that an empty List7 afterwards shows the double click
    // cleared it.
    Form2::get().List7->AddItem("Alert");
    select(f, "SRV-FILE01");

    f.ListView2_DblClick();

    EXPECT_EQ(f.Text1->Text(), "SRV-FILE01");
    EXPECT_EQ(Form2::get().List7->ListCount(), 0);
    // The four services that the simulated SRV-FILE01 has; the stale List7 entry is not among what
    // is counted here.
    EXPECT_EQ(f.ListView1->count(), 4);
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

TEST_F(ServersPaneTest, ContextMenuOnEmptyPaneOffersOnlyAddServer)
{
    Form1& f = startProgram();
    // The menu opens and is closed without a choice, which is enough to record its entries and
    // their state.
    tp().dialogs().queuePopup(std::nullopt);

    f.ListView2_MouseDown(2, 0, 100, 100);

    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    const auto& call = tp().dialogs().calls()[0];
    EXPECT_EQ(call.title, "Service Monitor");
    QStringList enabled;
    for (const auto& entry : call.menu) {
        if (entry.enabled)
            enabled << entry.text;
    }
    // With no server in the pane the other entries have nothing to act on; they are shown all the
    // same, but disabled.
    EXPECT_EQ(enabled, QStringList({"Add Server..."}));
    EXPECT_EQ(call.menu.size(), 8u);
}

TEST_F(ServersPaneTest, ContextMenuNeedsASelectedItem)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    tp().msg().expect(kSelectItem, OK);

    f.ListView2_MouseDown(2, 0, 100, 100);
    // With servers present but none selected, the user gets the message in place of the menu.
    EXPECT_TRUE(tp().dialogs().calls().empty());

    select(f, "SRV-FILE01");
    // Disabled by hand, so that the loop below shows whether opening the menu on a selected item
    // enables its entries again.
    f.mnushowmonitor->actions().first()->setEnabled(false);
    tp().dialogs().queuePopup(std::nullopt);
    f.ListView2_MouseDown(2, 0, 100, 100);
    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    for (const auto& entry : tp().dialogs().calls()[0].menu)
        EXPECT_TRUE(entry.enabled) << entry.text.toStdString();
    EXPECT_EQ(boxes(), QStringList({info(kSelectItem)}));
}

TEST_F(ServersPaneTest, LeftButtonDownOnlySelects)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    select(f, "SRV-FILE01");

    // Button 1 is the left one and brings no menu, whereas the menu tests pass 2.
    f.ListView2_MouseDown(1, 0, 100, 100);

    EXPECT_EQ(f.Text1->Text(), "SRV-FILE01");
    EXPECT_TRUE(tp().dialogs().calls().empty());
}

TEST_F(ServersPaneTest, ChooserClickMakesItsEntryTheCurrentServer)
{
    Form1& f = startProgram();
    f.Combo1->AddItem("SRV-A");
    f.Combo1->AddItem("srv-b");
    Form2::get().List7->AddItem("Alert");

    // The index counts from 0, so 1 picks "srv-b", which arrives in Text1 upper-cased. Setting it
    // from code has the same effect as the user's choice in the chooser.
    f.Combo1->setListIndex(1);

    EXPECT_EQ(f.Text1->Text(), "SRV-B");
    EXPECT_EQ(Form2::get().List7->ListCount(), 0);
}

// ---- Remove --------------------------------------------------------------------------------------------------

struct RemoveCase {
    // A monitored server and one that is still in the setup window's monitored list are kept
    // apart, since the two can disagree when a removal starts.
    const char* label;
    bool monitored;
    bool inMonitoredList;
    bool serverFile;
    int answer;
};

// The wording, its spelling and the trailing blanks are part of the comparison; the monitored
// server gets a different question from the plain one.
const QString kRemoveMonitored =
    "The Server to be removed is beeing monitored. Are you sure to remove the Server?     ";
const QString kRemove = "Are you sure to remove the Server?     ";

class RemoveTest : public ServersFixture, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, AsksAndRemoves)
{
    const RemoveCase& c = GetParam();
    // Computers spells the server in other letters; an unmonitored server is not in it.
    writeFile("Computers", c.monitored ? "SRV-A\r\nsrv-file01\r\nSRV-C\r\n" : "SRV-A\r\nSRV-C\r\n");
    writeFile("Computerlist",
              c.monitored ? "SRV-A\tmonitored\r\nSRV-FILE01\tmonitored\r\n" : "SRV-A\tmonitored\r\nSRV-FILE01\r\n");
    // Start-up reads both files into the pane and the lists, so everything the case needs to
    // differ from that is set after this line.
    Form1& f = startProgram();
    // The monitored list as a traversal or a reloaded setup window may leave it: possibly without the server.
    ListBox* monitored = Form2::get().List3;
    monitored->Clear();
    monitored->AddItem("SRV-A");
    if (c.inMonitoredList)
        monitored->AddItem("SRV-FILE01");
    monitored->AddItem("SRV-C");
    const QByteArray serverFile = "Spooler;Spooler;Alert;;;;;\r\n[Properties:]\r\n[EOF]\r\n";
    // Decided after start-up, so that the file is there or absent as the row says, whatever
    // start-up did with it.
    if (c.serverFile)
        writeFile("SRV-FILE01", serverFile);
    else
        QFile::remove(filePath("SRV-FILE01"));
    // Read back only now, since start-up may rewrite the files; the later comparisons are then
    // about the removal alone.
    const QByteArray computersBefore = readFile("Computers");
    const QByteArray listBefore = readFile("Computerlist");
    tp().msg().expect("Net Connection to  SRV-FILE01  Successful!        ", OK);
    // Gives the server a session that a removal has to end. Its report is the first box, which is
    // why the question is looked up at index 1 below.
    f.validate("SRV-FILE01");
    Form2::get().List7->AddItem("Alert");
    f.ListView1->addItem("Spooler", 1);
    const int chooser = f.Combo1->ListCount();
    select(f, "SRV-FILE01");
    // Confirms the starting point: 9 is the monitored and 7 the unmonitored image of a server that
    // answers.
    ASSERT_EQ(f.ListView2->smallIcon(f.ListView2->selectedIndex()), c.monitored ? 9 : 7);
    tp().msg().expect(c.monitored ? kRemoveMonitored : kRemove, c.answer);

    f.Command14->click();

    ASSERT_EQ(tp().msg().boxes().size(), 2u) << "exactly one question";
    EXPECT_EQ(tp().msg().boxes()[1].style, 33);
    // A removal does not save the pane: the server's line stays in Computerlist until
    // writecomputerlist is called. The chooser keeps its entry too.
    EXPECT_EQ(readFile("Computerlist"), listBefore);
    EXPECT_EQ(f.Combo1->ListCount(), chooser);
    // After Cancel nothing may have moved: both items, the file, Computers, the monitored list,
    // the filled List7 and the session are as before.
    if (c.answer == Cancel) {
        EXPECT_EQ(f.ListView2->count(), 2);
        EXPECT_EQ(fileExists("SRV-FILE01"), c.serverFile);
        EXPECT_EQ(readFile("Computers"), computersBefore);
        // SRV-A and SRV-C make two, and SRV-FILE01 is the third in rows that list it.
        EXPECT_EQ(monitored->ListCount(), c.inMonitoredList ? 3 : 2);
        EXPECT_EQ(Form2::get().List7->ListCount(), 1);
        EXPECT_TRUE(sim().hasSession("SRV-FILE01"));
        return;
    }
    EXPECT_EQ(pane(f), QStringList({"SRV-A 10"}));
    // Holds as well for rows without a file: its absence must not stop the removal.
    EXPECT_FALSE(fileExists("SRV-FILE01"));
    EXPECT_EQ(f.ListView1->count(), 0);
    EXPECT_EQ(Form2::get().List7->ListCount(), 0);
    if (c.monitored) {
        // The line is spelled srv-file01 in the file, so it is matched without regard to case, and
        // its neighbours keep their order.
        EXPECT_EQ(readFile("Computers"), "SRV-A\r\nSRV-C\r\n");
        // Two remain in either kind of row: a server missing from the list must not cost another
        // one its entry.
        EXPECT_EQ(monitored->ListCount(), 2);
        EXPECT_FALSE(sim().hasSession("SRV-FILE01"));
    } else {
        EXPECT_EQ(readFile("Computers"), computersBefore);
    }
}

// Both Cancel rows have a server file, so that a file deleted before the answer would be noticed.
// Unmonitored servers are never put into the monitored list.
const RemoveCase kRemoveCases[] = {
    {"MonitoredListedWithFileOk", true, true, true, OK},    {"MonitoredListedWithoutFileOk", true, true, false, OK},
    {"MonitoredUnlistedWithFileOk", true, false, true, OK}, {"MonitoredUnlistedWithoutFileOk", true, false, false, OK},
    {"MonitoredCancel", true, true, true, Cancel},          {"UnmonitoredWithFileOk", false, false, true, OK},
    {"UnmonitoredWithoutFileOk", false, false, false, OK},  {"UnmonitoredCancel", false, false, true, Cancel},
};

INSTANTIATE_TEST_SUITE_P(Table, RemoveTest, ::testing::ValuesIn(kRemoveCases),
                         [](const ::testing::TestParamInfo<RemoveCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ServersPaneTest, RemoveKeepsAnUnterminatedLastLineOfComputers)
{
    // SRV-LAST has no line end. The rewrite keeps it and ends it properly, whereas an unterminated
    // last line of Computerlist is dropped on loading.
    writeFile("Computers", "SRV-FILE01\r\nSRV-LAST");
    writeFile("Computerlist", "SRV-FILE01\tmonitored\r\n");
    Form1& f = startProgram();
    select(f, "SRV-FILE01");
    tp().msg().expect(kRemoveMonitored, OK);

    // Takes the menu's action instead of Command14; the question and the effect are the same.
    f.mnuremoveserver->trigger();

    EXPECT_EQ(readFile("Computers"), "SRV-LAST\r\n");
    EXPECT_EQ(f.ListView2->count(), 0);
}

// A removal that cannot be written says so and keeps the server: in the pane, the monitored list, Computers
// and its file.
TEST_F(ServersPaneTest, RemoveThatCannotRewriteComputersKeepsTheServer)
{
    writeFile("Computers", "SRV-A\r\nSRV-FILE01\r\n");
    writeFile("Computerlist", "SRV-FILE01\tmonitored\r\n");
    const QByteArray serverFile = "Spooler;Spooler;Alert;;;;;\r\n[Properties:]\r\n[EOF]\r\n";
    writeFile("SRV-FILE01", serverFile);
    Form1& f = startProgram();
    // Both names of Computers are in the monitored list before the attempt, the count that must
    // hold after it.
    ASSERT_EQ(Form2::get().List3->ListCount(), 2);
    // findItem counts from 1 and gives 0 for no match, while topLevelItem counts from 0, hence the
    // minus one.
    QTreeWidgetItem* item = f.ListView2->topLevelItem(f.ListView2->findItem("SRV-FILE01") - 1);
    // A real mouse click, so that the selection goes through the view's own events, as it does for
    // a user.
    QTest::mouseClick(f.ListView2->viewport(), Qt::LeftButton, {}, f.ListView2->visualItemRect(item).center());
    ASSERT_EQ(f.ListView2->text(f.selectedserver()), "SRV-FILE01");
    tp().msg().expect(kRemoveMonitored, OK);
    // Queued second because the question comes first; the write is tried only after the user's OK.
    tp().msg().expect(" Error  75  occured:   Path/File access error", OK);
    {
        // The rewritten Computers would be "SRV-A\r\n", 7 bytes, and does not fit the limit of 4.
        // The block ends the limit before the checks read the files.
        wl::test::FileSizeLimit limit(4);
        QTest::mouseClick(f.Command14, Qt::LeftButton);
    }
    // The order matters for a safe removal: Computers is rewritten first, and only when that
    // worked may the item, the list entry and the server's file go.
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 9"}));
    EXPECT_EQ(Form2::get().List3->ListCount(), 2);
    EXPECT_EQ(readFile("Computers"), "SRV-A\r\nSRV-FILE01\r\n");
    EXPECT_EQ(readFile("SRV-FILE01"), serverFile);
}

// After a removal no server is chosen: the next press asks for one instead of taking the item the view moved
// to, whether the removal came by the button or by the pane's menu, and whether that item is monitored or not.
struct SecondRemoveCase {
    // Each row runs two removals in the same way, by button or by menu; the second must find no
    // server chosen.
    const char* label;
    const char* neighbour; // the Computerlist line after SRV-DB01
    bool byMenu;
};

class SecondRemoveTest : public ServersFixture, public ::testing::WithParamInterface<SecondRemoveCase> {};

TEST_P(SecondRemoveTest, AsksForAnItemAndKeepsTheNeighbour)
{
    const SecondRemoveCase& c = GetParam();
    // Taken from the Computerlist line itself, so a row cannot contradict its own mark:
    // "NOTES.TXT\tmonitored" gives true.
    const bool monitored = QByteArray(c.neighbour).endsWith("monitored");
    // A monitored neighbour must be in Computers as well, so that a wrong second removal would
    // show up there.
    writeFile("Computers", monitored ? "SRV-DB01\r\nNOTES.TXT\r\n" : "SRV-DB01\r\n");
    writeFile("Computerlist", "SRV-DB01\tmonitored\r\n" + QByteArray(c.neighbour) + "\r\n");
    const QByteArray notes = "Spooler;Spooler;;;;;;\r\n[Properties:]\r\n[EOF]\r\n";
    writeFile("notes.txt", notes);
    Form1& f = startProgram();
    // The clicks below aim at item rectangles, which need a window that is shown and laid out.
    f.show();
    // For an unknown name findItem gives 0, topLevelItem(-1) a null pointer, and the assertion
    // ends the lambda. It leaves only the lambda, not the test, so the caller goes on.
    const auto clickItem = [&](const QString& name, Qt::MouseButton button) {
        QTreeWidgetItem* item = f.ListView2->topLevelItem(f.ListView2->findItem(name) - 1);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(f.ListView2->viewport(), button, {}, f.ListView2->visualItemRect(item).center());
    };
    // Asks for a removal without choosing an item first, which is the second press that the test
    // is about.
    const auto remove = [&] {
        if (!c.byMenu) {
            QTest::mouseClick(f.Command14, Qt::LeftButton);
            return;
        }
        // A right click on the item the user means, or, once none is chosen, on the pane's empty part.
        tp().dialogs().queuePopup(QStringLiteral("Remove Server"));
        const int first = f.ListView2->count() > 0 ? 1 : 0;
        const QRect last =
            first ? f.ListView2->visualItemRect(f.ListView2->topLevelItem(f.ListView2->count() - 1)) : QRect();
        // A point 20 pixels under the last item, in the pane's empty part: if that item ended at
        // 19, the click would go to y 39. With no item at all, y is 10.
        const QPoint below(10, last.isValid() ? last.bottom() + 20 : 10);
        mouse(f.ListView2->viewport(), QEvent::MouseButtonPress, below, Qt::RightButton);
        mouse(f.ListView2->viewport(), QEvent::MouseButtonRelease, below, Qt::RightButton);
    };

    clickItem("SRV-DB01", Qt::LeftButton);
    ASSERT_EQ(f.Text1->Text(), "SRV-DB01");
    tp().msg().expect(kRemoveMonitored, OK);
    // The first removal by menu right-clicks the item itself; remove() would click beside it and
    // could not stand for a user who means SRV-DB01.
    if (c.byMenu) {
        tp().dialogs().queuePopup(QStringLiteral("Remove Server"));
        clickItem("SRV-DB01", Qt::RightButton);
    } else {
        remove();
    }
    ASSERT_EQ(f.ListView2->count(), 1);
    ASSERT_EQ(f.ListView2->text(1).toStdString(), "NOTES.TXT");
    // The view may move its current item to NOTES.TXT when SRV-DB01 goes, but that does not count
    // as a choice: 0 means no server selected.
    EXPECT_EQ(f.selectedserver(), 0) << "the view chose the next server by itself";

    tp().msg().expect(kSelectItem, OK);
    // Must end with the request to select an item. A question about removing NOTES.TXT would be a
    // box that no expectation covers.
    remove();

    EXPECT_EQ(f.ListView2->count(), 1);
    EXPECT_EQ(readFile("notes.txt"), notes);
    // SRV-DB01 was the only line for an unmonitored neighbour, so Computers is left empty but
    // still exists.
    EXPECT_EQ(readFile("Computers"), monitored ? "NOTES.TXT\r\n" : "");
    EXPECT_EQ(tp().msg().boxes().back().prompt, kSelectItem);
    EXPECT_EQ(tp().msg().pendingExpectations(), 0u);
}

// Both ways of removing are crossed with both kinds of neighbour, since a monitored and an
// unmonitored server are asked about and removed differently.
const SecondRemoveCase kSecondRemoveCases[] = {
    {"ButtonUnmonitoredNeighbour", "NOTES.TXT", false},
    {"ButtonMonitoredNeighbour", "NOTES.TXT\tmonitored", false},
    {"MenuUnmonitoredNeighbour", "NOTES.TXT", true},
    {"MenuMonitoredNeighbour", "NOTES.TXT\tmonitored", true},
};

INSTANTIATE_TEST_SUITE_P(Ways, SecondRemoveTest, ::testing::ValuesIn(kSecondRemoveCases),
                         [](const ::testing::TestParamInfo<SecondRemoveCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ServersPaneTest, RemoveWithoutSelectionAsksForOne)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    tp().msg().expect(kSelectItem, OK);

    f.Command14->click();

    // The single item stays although it is the only one that could have been meant.
    EXPECT_EQ(f.ListView2->count(), 1);
    EXPECT_EQ(boxes(), QStringList({info(kSelectItem)}));
}

// ---- Maintenance ---------------------------------------------------------------------------------------------

TEST_F(ServersPaneTest, OnlyMonitoredServersGoIntoMaintenance)
{
    writeFile("Computerlist", "SRV-FILE01\r\nSRV-DOWN\tmonitored\r\n");
    Form1& f = startProgram();

    select(f, "SRV-FILE01");
    // The menu entry can be chosen for any selected server; the refusal comes afterwards as a box,
    // and the item is not ghosted.
    tp().msg().expect("Only monitored Servers can be put in Maintenance!  ", OK);
    tp().dialogs().queuePopup(QString("Stop Alerting for this server"));
    f.ListView2_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 7", "SRV-DOWN 10"}));

    select(f, "SRV-DOWN");
    tp().dialogs().queuePopup(QString("Stop Alerting for this server"));
    f.ListView2_MouseDown(2, 0, 0, 0);
    // Maintenance only ghosts the item: the image stays 10, so the mark is independent of whether
    // the server answers.
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 7", "SRV-DOWN 10 ghosted"}));

    // The mark is never saved.
    f.writecomputerlist();
    // The file has no sign of the ghosted item, so maintenance does not outlast the running
    // program.
    EXPECT_EQ(readFile("Computerlist"), "SRV-FILE01\r\nSRV-DOWN\tmonitored\r\n");

    tp().dialogs().queuePopup(QString("Start Alerting for this Server"));
    f.ListView2_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 7", "SRV-DOWN 10"}));
    // On an unmarked item it changes nothing.
    f.mnuoutmaintenance->trigger();
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 7", "SRV-DOWN 10"}));
    EXPECT_EQ(boxes(), QStringList({info("Only monitored Servers can be put in Maintenance!  ")}));
}

// ---- Reachability --------------------------------------------------------------------------------------------

struct FlipCase {
    // Image before the tick, whether the server answers the ping, and the image expected
    // afterwards.
    int before;
    bool answers;
    int after;
};

class ReachabilityTest : public ServersFixture, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(ReachabilityTest, EachMinuteFlipsTheImage)
{
    const FlipCase& c = GetParam();
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    // Set by hand, so the two monitored images are tried although the list line has no mark: the
    // tick works from the image it finds, not from the file.
    f.ListView2->setSmallIcon(1, c.before);
    sim().network().findComputer("SRV-FILE01")->reachable = c.answers;
    const QByteArray log = readFile("Jobs.log");

    f.Timer9_Timer();

    EXPECT_EQ(f.ListView2->smallIcon(1), c.after);
    // The tick changes what is shown and nothing else: Computerlist is not saved and Jobs.log gets
    // no line.
    EXPECT_EQ(readFile("Computerlist"), "SRV-FILE01\r\n");
    EXPECT_EQ(readFile("Jobs.log"), log);
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

// The images change only within their pair, 7 with 8 and 9 with 10. A monitored server that falls
// silent goes from 9 to 10 and never to 8, which would lose its mark.
const FlipCase kFlipCases[] = {
    {7, true, 7}, {7, false, 8},  {8, true, 7},  {8, false, 8},
    {9, true, 9}, {9, false, 10}, {10, true, 9}, {10, false, 10},
};

INSTANTIATE_TEST_SUITE_P(Icons, ReachabilityTest, ::testing::ValuesIn(kFlipCases),
                         [](const ::testing::TestParamInfo<FlipCase>& info) {
                             // Start image and answer together make the names unique, for example
                             // From9Silent and From9Answering.
                             return "From" + std::to_string(info.param.before) +
                                    (info.param.answers ? "Answering" : "Silent");
                         });

TEST_F(ServersPaneTest, ReachabilityTimerTicksEveryMinuteFromStartUp)
{
    writeFile("Computerlist", "SRV-FILE01\r\n");
    Form1& f = startProgram();
    EXPECT_TRUE(f.Timer9->Enabled());
    EXPECT_EQ(f.Timer9->Interval(), 60000);
    // Switched off after start-up has given the item its image 7, so only a tick of the timer can
    // turn it to 8.
    sim().network().findComputer("SRV-FILE01")->reachable = false;
    const std::optional<std::int64_t> due = tp().timers().dueAt(f.Timer9);
    ASSERT_TRUE(due);
    EXPECT_EQ(*due, 60000) << "a minute after the window loaded";

    // Stops one millisecond short of the due time, whatever time start-up itself has used: with
    // the clock at 0 it would run for 59999.
    tp().timers().runFor(*due - tp().clock().monotonicMs() - 1);
    EXPECT_EQ(f.ListView2->smallIcon(1), 7);
    // The missing millisecond makes the timer due, and the silent server gets its new image.
    tp().timers().runFor(1);
    EXPECT_EQ(f.ListView2->smallIcon(1), 8);
}

TEST_F(ServersPaneTest, ReachabilityTickStopsWhenThePaneShrinksUnderIt)
{
    writeFile("Computerlist", "SRV-FILE01\r\nSRV-DOWN\r\nWARDSTATION\r\n");
    Form1& f = startProgram();
    // Its clean-up fails, so that every ping shows a box.
    platform::CleanupFailingIcmpEcho echo(sim().icmp());
    platform::SystemServices services;
    services.icmp = &echo;
    // Put in after start-up, so that only the pings of the tick meet the failing clean-up.
    tp().setSystem(services);
    // While the first ping's box is open, the user removes two servers.
    tp().msg().expect("Windows Sockets error occurred in Cleanup.", OK, [&] {
        // Removed from the end backwards: taking item 2 out first would move the third one to 2,
        // and index 3 would no longer exist.
        f.ListView2->removeItem(3);
        f.ListView2->removeItem(2);
    });

    f.Timer9_Timer();

    // One box means one ping. The tick has to look at the pane again after a ping, because a loop
    // over the three items counted at its start would ping on and address items that are gone.
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(pane(f), QStringList({"SRV-FILE01 7"}));
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

} // namespace
} // namespace wl::testing
