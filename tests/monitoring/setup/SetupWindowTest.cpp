// The monitoring setup window: opening it for a server, adding, removing and editing watched services, the
// interval spinner, the services list's menu and what OK writes.

#include "SetupFixture.h"

#include "common/FileFixture.h"

#include <QDir>

namespace wl::testing {
namespace {

// Drives the setup window as a user would and checks three things: the parallel lists it holds,
// the files it leaves and the message boxes it shows. A typical test starts the program with
// servers in the pane, writes a server file, opens the window with openFor, changes something and
// presses OK, which is Command3. OK stores the interval, the server's records and the server's
// line in Computers. Expected boxes are queued before the call that raises them. File errors are
// provoked with a folder in a file's place or a size limit, listing errors through the faulty
// service manager.
const QString NoServers = "No servers listet, please add servers to be monitored";
const QString NotAvailable = "Selected Server is not available, can not show Services !";

class SetupWindowTest : public SetupFixture {};

TEST_F(SetupWindowTest, ServiceMonitorWithEmptyPaneOnlySaysSo)
{
    Form1& f = startWithPane({});
    tp().msg().expect(NoServers, platform::mb::OK);
    f.Command7_Click();
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Information);
    EXPECT_EQ(tp().msg().boxes()[0].title, "Wardline");
    EXPECT_FALSE(Form2::get().isVisible());
}

// List1 and List6 hold the display and key names of all services, row by row. List2, List4 and the
// slot lists do the same for the watched records. A row index therefore has to mean the same
// service in every list of its group.
TEST_F(SetupWindowTest, OpeningListsServicesAndWatchedRecordsInParallel)
{
    startWithPane();
    // The middle line is no record and must be skipped without leaving an empty row, or the lists
    // would no longer line up.
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;Net Message Send to: OPERATOR;;;;",
                                         "no record here", "Dfs Service;Dfs;Restart Service;;;;;"} +
                             templateLines()));
    Form2& s = openFor("SRV-A");

    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.windowTitle(), "Setup services for monitoring");
    EXPECT_EQ(s.Label6->text(), "SRV-A");
    EXPECT_EQ(s.Label3->text(), "Monitor Services on Computer: SRV-A");
    EXPECT_EQ(s.Label1->text(), "All Registered Services on : SRV-A");
    ASSERT_EQ(s.ListView1->count(), 4);
    EXPECT_EQ(rows(s.List1), (QStringList{"Dfs Service", "Fax Service", "Odd Service", "Spooler Service"}));
    EXPECT_EQ(rows(s.List6), (QStringList{"Dfs", "Fax", "Odd", "Spooler"}));
    // List view rows count from 1 and list box rows from 0, hence the shift by one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.ListView1->text(i + 1), s.List1->List(i));
    EXPECT_EQ(rows(s.List2), (QStringList{"Spooler Service", "Dfs Service"}));
    EXPECT_EQ(rows(s.List4), (QStringList{"Spooler", "Dfs"}));
    EXPECT_EQ(rows(s.List5), (QStringList{"Alert", "Restart Service"}));
    EXPECT_EQ(rows(s.List8), (QStringList{"Net Message Send to: OPERATOR", ""}));
    EXPECT_EQ(rows(s.List11), (QStringList{"", ""}));
    EXPECT_EQ(rows(s.List7), QStringList{Hint});
    // The hidden lists stay hidden while the window is shown.
    for (ListBox* hidden : {s.List1, s.List3, s.List4, s.List5, s.List6, s.List8, s.List9, s.List10, s.List11})
        EXPECT_FALSE(hidden->isVisible());
    // The listing has to close every service manager handle it opened, even though the window
    // stays open.
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

// With a single record List7 starts empty instead of showing the hint that two records give. SRV-B
// is opened and clicked first, so that its action lines would show up here if opening SRV-A did
// not clear them.
TEST_F(SetupWindowTest, OneWatchedServiceShowsNoActionsUntilClicked)
{
    startWithPane();
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;Start program: C:\\x.exe;"}));
    writeFile("SRV-B", lines(QStringList{"W3SVC Service;W3SVC;Restart Service;;;;;"}));
    Form2& s = openFor("SRV-B");
    click(s.List2, 0);
    EXPECT_EQ(rows(s.List7), (QStringList{"Restart Service", "", "", "", ""}));

    openFor("SRV-A");
    EXPECT_EQ(rows(s.List7), QStringList{});
    click(s.List2, 0);
    // Empty slots keep their rows: the program stands in the fifth slot of the record and so
    // appears as the fifth line.
    EXPECT_EQ(rows(s.List7), (QStringList{"Alert", "", "", "", "Start program: C:\\x.exe"}));
}

// Watched services come from the server's file, not from the network, so they can still be shown
// when the server does not answer. Only the list of registered services stays empty.
TEST_F(SetupWindowTest, UnreachableServerOpensWithWatchedServicesOnly)
{
    startWithPane();
    writeFile("SRV-DOWN", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"}));
    tp().msg().expect(NotAvailable, platform::mb::OK);
    Form2& s = openFor("SRV-DOWN");
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.ListView1->count(), 0);
    EXPECT_EQ(rows(s.List2), QStringList{"Spooler Service"});
}

// Unlike an unreachable server, a server whose service manager refuses the listing does not get a
// window at all.
TEST_F(SetupWindowTest, FailedListingKeepsWindowClosed)
{
    startWithPane();
    scm().fail(FaultyScm::Call::OpenSCManager, 1722);
    tp().msg().expectMatching([](const QString& p) { return p.contains("open Service Manager failed"); },
                              "listing failure", platform::mb::OK);
    Form2& s = openFor("SRV-B");
    EXPECT_FALSE(s.isVisible());
    // The failure flag must be down again afterwards, so that it does not carry over into a later
    // opening.
    EXPECT_FALSE(globals().console.listingfailed);
}

// SRV-DB01 runs the services "Server" (LanmanServer) and "MSSQLSERVER".
NetworkDescription databaseNetwork()
{
    // Adds to the shared monitoring network instead of replacing it. The display name "Server"
    // differs from its key, while MSSQLSERVER has the same text for both, which lets the cases
    // below tell a match by name from a match by key.
    NetworkDescription n = monitoringNetwork();
    ServiceDescription server = service("LanmanServer");
    server.displayName = "Server";
    ServiceDescription sql = service("MSSQLSERVER");
    sql.displayName = "MSSQLSERVER";
    n.computers.push_back(computer("SRV-DB01", {server, sql}));
    n.computers.back().address = "10.20.1.1";
    return n;
}

// One record already in the file, and whether adding "Server" with the key LanmanServer must then
// be refused. "Server" is contained in MSSQLSERVER when case is ignored, and "Serv" is contained
// in "Server", but neither is a match because the keys differ. With lanmanserver in the file the
// display name differs, yet the add is refused.
struct AddCase {
    const char* name;
    const char* watched; // the record already in the file
    bool refused;
};

// Whether a service is watched already goes by its key name, letter case ignored, never by its display name.
const AddCase AddCases[] = {
    {"NameInsideAWatchedName", "MSSQLSERVER;MSSQLSERVER;Alert;;;;;", false},
    {"WatchedNameInsideTheName", "Serv;Browser;Alert;;;;;", false},
    {"SameNameOtherKey", "Server;LanmanWorkstation;Alert;;;;;", false},
    {"SameKeyOtherCase", "File and print server;lanmanserver;Alert;;;;;", true},
    {"SameKey", "Server;LanmanServer;Alert;;;;;", true},
};

class AddRefusalTest : public SetupFixture, public ::testing::WithParamInterface<AddCase> {};

// Each case presses Add twice: first with no service chosen, which must give a box whatever the
// file holds, then with "Server" chosen, where the record decides between a second box and the
// alert window.
TEST_P(AddRefusalTest, AddRefusals)
{
    useNetwork(databaseNetwork());
    startWithPane({"SRV-DB01"});
    writeFile("SRV-DB01", lines(QStringList{GetParam().watched} + templateLines()));
    Form2& s = openFor("SRV-DB01");

    // Nothing chosen since the window was filled.
    tp().msg().expect(SelectService, platform::mb::OK);
    mouseOn(s.Command1);
    EXPECT_FALSE(Form3::get().isVisible());

    mouseOn(s.ListView1, "Server");
    if (GetParam().refused)
        tp().msg().expect(ItemExists, platform::mb::OK);
    mouseOn(s.Command1);
    EXPECT_EQ(Form3::get().isVisible(), !GetParam().refused);
    // The first press accounts for one box, so a refused case ends with two and an accepted one
    // with one.
    EXPECT_EQ(tp().msg().boxes().size(), GetParam().refused ? 2u : 1u);
    for (const auto& box : tp().msg().boxes())
        EXPECT_EQ(box.style, platform::mb::Information);
}

// The case name becomes part of the test name, so a failing case can be told from the output.
// GoogleTest requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Watched, AddRefusalTest, ::testing::ValuesIn(AddCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupWindowTest, DoubleClickChoosesTheServiceAndAddsIt)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    // An action left in the alert window must be gone when a new service is added, or it would be
    // saved with that service.
    Form3::get().List1->AddItem("left from before");
    s.ListView1->selectItem(s.ListView1->findItem("Fax Service"));
    // Only the row was selected, without the click handler, so the double click itself has to move
    // List6 to the matching key name before it adds the service.
    s.ListView1_DblClick();
    EXPECT_EQ(s.List6->Text(), "Fax");
    EXPECT_EQ(Form3::get().List1->ListCount(), 0);
    EXPECT_TRUE(Form3::get().isVisible());
    EXPECT_EQ(Form3::get().Frame1->title(), "Monitoring Options for Service : Fax Service");
}

TEST_F(SetupWindowTest, NameWithSemicolonIsRefused)
{
    NetworkDescription n = monitoringNetwork();
    // The semicolon separates the fields of a record. Written out, this name would be read back as
    // the display name "Print" with the key "Spooler", and every later field would be one place
    // off.
    n.computers[1].services[0].displayName = "Print;Spooler";
    useNetwork(n);
    startWithPane();
    Form2& s = openFor("SRV-A");
    choose("Print;Spooler");
    tp().msg().expect("A service whose name holds the character ; can not be monitored !", platform::mb::OK);
    s.Command1_Click();
    EXPECT_FALSE(Form3::get().isVisible());
}

// Follows one OK through everything it touches: the server file, Computers, the interval, List3,
// the pane icon and the chooser on the main window. SRV-B is monitored beforehand to show that the
// new server is added behind it and does not replace it.
TEST_F(SetupWindowTest, FirstWatchedServiceMakesServerMonitored)
{
    Form1& f = startWithPane({"SRV-A", "SRV-B", "SRV-DOWN"}, {"SRV-B"});
    writeFile("SRV-B", lines(QStringList{"Spooler Service;Spooler;;;;;;"} + templateLines()));
    const int item = f.ListView2->findItem("SRV-A");
    ASSERT_EQ(f.ListView2->smallIcon(item), Form1::IconReachable);
    Form2& s = openFor("SRV-A");
    addWatched("Dfs Service", {"Alert", "Restart Service"});
    EXPECT_EQ(rows(s.List2), QStringList{"Dfs Service"});
    // The scroll bar holds the minutes negated, so -45 means 45 minutes.
    s.VScroll1->setValue(-45);
    s.Command3_Click();

    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(fileLines("SRV-A"), QStringList{"Dfs Service;Dfs;Alert;Restart Service;;;;"} + templateLines());
    EXPECT_EQ(fileLines("Computers"), (QStringList{"SRV-B", "SRV-A"}));
    EXPECT_EQ(fileLines("Interval"), QStringList{"45"});
    EXPECT_EQ(globals().console.scaninterval, "45");
    EXPECT_EQ(rows(s.List3), (QStringList{"SRV-B", "SRV-A"}));
    EXPECT_EQ(f.ListView2->smallIcon(item), Form1::IconMonitoredReachable);
    // Counts the matches instead of stopping at the first, because a second entry for the same
    // server would be the mistake to catch.
    int inChooser = 0;
    for (int i = 0; i < f.Combo1->ListCount(); ++i)
        inChooser += f.Combo1->List(i) == "SRV-A";
    EXPECT_EQ(inChooser, 1);
}

TEST_F(SetupWindowTest, RemovingLastWatchedServiceUnmonitorsServerAndKeepsProperties)
{
    // Differs from the template in its texts and has one line more, with two lines under the
    // contact heading. A block rebuilt from the template or cut to its 16 lines would not compare
    // equal below.
    const QStringList properties{"[Properties:]",
                                 "[Servername / Alias:]",
                                 "Print server",
                                 "[IP Address / Subnet:]",
                                 "",
                                 "[Role / Priority:]",
                                 "",
                                 "[Location / Department:]",
                                 "",
                                 "[Responsibles / Contact:]",
                                 "Ops",
                                 "",
                                 "[Action list for monitoring staff]",
                                 "",
                                 "[Remarks / Comments:]",
                                 "",
                                 "[EOF]"};
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;;;;;;"} + properties));
    writeFile("SRV-B", lines(QStringList{"Spooler Service;Spooler;;;;;;"} + templateLines()));
    Form1& f = startWithPane({"SRV-A", "SRV-B", "SRV-DOWN"}, {"SRV-A", "SRV-B"});
    const int item = f.ListView2->findItem("SRV-A");
    ASSERT_EQ(f.ListView2->smallIcon(item), Form1::IconMonitoredReachable);
    Form2& s = openFor("SRV-A");

    click(s.List2, 0);
    s.Command2_Click();
    EXPECT_EQ(s.List2->ListCount(), 0);
    EXPECT_EQ(s.List7->ListCount(), 0);
    // Each slot list has to lose its row together with List2. A row left behind would give its
    // action to another service.
    for (ListBox* list : s.slotLists())
        EXPECT_EQ(list->ListCount(), 0);
    s.Command3_Click();

    // The server file stays, holding the properties alone. Being monitored is a matter of the line
    // in Computers, which goes.
    EXPECT_EQ(fileLines("SRV-A"), properties);
    EXPECT_EQ(fileLines("Computers"), QStringList{"SRV-B"});
    EXPECT_EQ(rows(s.List3), QStringList{"SRV-B"});
    EXPECT_EQ(f.ListView2->smallIcon(item), Form1::IconReachable);
}

// Two different refusals are checked: with no watched service at all the box says that none is
// listed, while with services but no selected row it asks for a selection.
TEST_F(SetupWindowTest, RemoveAndEditNeedASelectedWatchedService)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    tp().msg().expect(NoServicesListed, platform::mb::OK);
    s.Command2_Click();
    tp().msg().expect(NoServicesListed, platform::mb::OK);
    s.Command7_Click();

    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;", "Dfs Service;Dfs;Alert;;;;;"}));
    openFor("SRV-A");
    tp().msg().expect(SelectService, platform::mb::OK);
    s.Command2_Click();
    // A removal leaves no row selected: a second Remove does not take the next service.
    click(s.List2, 0);
    s.Command2_Click();
    tp().msg().expect(SelectService, platform::mb::OK);
    s.Command7_Click();
    EXPECT_EQ(rows(s.List2), QStringList{"Dfs Service"});
    EXPECT_FALSE(Form3::get().isVisible());
}

// Takes the middle one of three records through the alert window and back, so that a change
// landing in the row before or after it would be noticed.
TEST_F(SetupWindowTest, EditChangesOnlyTheEditedServicesSlots)
{
    startWithPane();
    // A file without a properties block gets the template behind its records.
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;",
                                         "Dfs Service;Dfs;Alert;Restart Service;Play Sound: a.wav;"
                                         "Net Message Send to: OPERATOR;;",
                                         "Fax Service;Fax;Restart Service;;;;;"}));
    Form2& s = openFor("SRV-A");
    click(s.List2, 1);
    s.Command7_Click();

    Form3& alert = Form3::get();
    EXPECT_TRUE(alert.isVisible());
    EXPECT_TRUE(globals().console.editmode);
    EXPECT_EQ(alert.Frame1->title(), "Monitoring Options for Service : Dfs Service");
    // Only the filled slots are handed over: the record's four actions arrive as four lines,
    // without a blank one for the free fifth slot.
    EXPECT_EQ(rows(alert.List1),
              (QStringList{"Alert", "Restart Service", "Play Sound: a.wav", "Net Message Send to: OPERATOR"}));
    alert.Combo1->setListIndex(5); // "Start program:"
    alert.Text2->setText("C:\\tools\\page.exe");
    // Command4 puts the composed action at the end of the alert window's list. It is the fifth
    // line there, so OK stores it in the fifth slot, which List11 holds.
    alert.Command4_Click();
    alert.Command1_Click();

    EXPECT_FALSE(alert.isVisible());
    EXPECT_EQ(rows(s.List11), (QStringList{"", "Start program: C:\\tools\\page.exe", ""}));
    EXPECT_EQ(rows(s.List5), (QStringList{"Alert", "Alert", "Restart Service"}));
    EXPECT_EQ(rows(s.List7), (QStringList{"Alert", "Restart Service", "Play Sound: a.wav",
                                          "Net Message Send to: OPERATOR", "Start program: C:\\tools\\page.exe"}));
    s.Command3_Click();
    EXPECT_EQ(fileLines("SRV-A"), QStringList({"Spooler Service;Spooler;Alert;;;;;",
                                               "Dfs Service;Dfs;Alert;Restart Service;Play Sound: a.wav;"
                                               "Net Message Send to: OPERATOR;Start program: C:\\tools\\page.exe;",
                                               "Fax Service;Fax;Restart Service;;;;;"}) +
                                      templateLines());
}

// The pane selection moves on to SRV-B while the window still shows SRV-A. OK must go by the
// server shown, or SRV-A's records would end up in SRV-B's file.
TEST_F(SetupWindowTest, OkWritesTheServerShownEvenAfterAnotherIsChosen)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    addWatched("Spooler Service", {"Alert"});
    selectServer("SRV-B");
    Form1::get().Command2_Click();
    s.Command3_Click();
    EXPECT_EQ(fileLines("SRV-A").first(), "Spooler Service;Spooler;Alert;;;;;");
    EXPECT_FALSE(fileExists("SRV-B"));
}

TEST_F(SetupWindowTest, ServerRemovedWhileOpenComesBackWithOk)
{
    Form1& f = startWithPane({"SRV-A", "SRV-B", "SRV-DOWN"}, {"SRV-A", "SRV-B"});
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines()));
    Form2& s = openFor("SRV-A");
    // The wording of the question does not matter here, so any text is accepted. The answer OK
    // confirms the removal.
    tp().msg().expectMatching([](const QString&) { return true; }, "remove question", platform::mb::OK);
    f.Command14_Click();
    // Without these two checks the test could pass with the server never removed.
    ASSERT_FALSE(fileExists("SRV-A"));
    ASSERT_EQ(fileLines("Computers"), QStringList{"SRV-B"});

    mouseOn(s.Command3);
    EXPECT_EQ(fileLines("SRV-A"), QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines());
    // SRV-A stood first before the removal. Its place behind SRV-B shows that it was added anew.
    EXPECT_EQ(fileLines("Computers"), (QStringList{"SRV-B", "SRV-A"}));
}

TEST_F(SetupWindowTest, ComputersKeepsServersMissingFromAHalfFilledList)
{
    startWithPane({"SRV-A", "SRV-B", "SRV-DOWN"}, {"SRV-B", "SRV-DOWN"});
    Form2& s = openFor("SRV-A");
    s.List3->Clear(); // as in the middle of a traversal's refill
    addWatched("Spooler Service", {"Alert"});
    s.Command3_Click();
    // The other servers can only have come from the file, since List3 was empty. Had OK written
    // the list instead, SRV-B and SRV-DOWN would be lost.
    EXPECT_EQ(fileLines("Computers"), (QStringList{"SRV-B", "SRV-DOWN", "SRV-A"}));
}

// Cancel hides the window but does not reset it: the chosen interval and the added service are
// still in its controls, while the files stay as they were.
TEST_F(SetupWindowTest, CancelWritesNothingAndKeepsEdits)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    addWatched("Spooler Service", {"Alert"});
    s.VScroll1->setValue(-12);
    s.Command4_Click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_FALSE(fileExists("SRV-A"));
    EXPECT_EQ(fileLines("Interval"), QStringList{"30"});
    EXPECT_EQ(s.Label5->text(), "12");
    EXPECT_EQ(rows(s.List2), QStringList{"Spooler Service"});
}

TEST_F(SetupWindowTest, OkStopsAtAFileErrorBeforeTheRecordsAreWritten)
{
    startWithPane();
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;;;;;;"} + templateLines()));
    Form2& s = openFor("SRV-A");
    addWatched("Dfs Service", {"Alert"});
    // A folder under the file's name makes every attempt to write the interval fail. OK writes the
    // interval before the server's records, so both the server file and Computers must be
    // untouched afterwards.
    ASSERT_TRUE(QFile::remove(filePath("Interval")));
    ASSERT_TRUE(QDir(folder()).mkdir("Interval"));
    tp().msg().expectMatching([](const QString& p) { return p.startsWith(" Error  70  occured:   "); }, "file error",
                              platform::mb::OK);
    s.Command3_Click();
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
    // The window comes back with the edits, for another try.
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(rows(s.List2), (QStringList{"Spooler Service", "Dfs Service"}));
    EXPECT_EQ(fileLines("SRV-A"), QStringList{"Spooler Service;Spooler;;;;;;"} + templateLines());
    EXPECT_FALSE(fileExists("Computers"));
}

TEST_F(SetupWindowTest, LoadAfterStartUpReportsAnIntervalItCannotMake)
{
    startWithPane();
    ASSERT_TRUE(Form2::get().Unload());
    // Qt deletes an object released with deleteLater only when the event loop handles its
    // DeferredDelete event. Sending it here makes sure the old window is gone, so that
    // Form2::get() below has to load a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::remove(filePath("Interval")));
    ASSERT_TRUE(QDir(folder()).mkdir("Interval"));
    tp().msg().expect(" Error  70  occured:   Permission denied", platform::mb::OK);
    Form2::get();
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
}

struct UnreadableCase {
    const char* name;
    const char* folderInPlace; // a folder where this file is expected: no reading, even for root
    const char* box;
};

const UnreadableCase UnreadableCases[] = {
    // Not a file the program writes: the server has no file for OK to rewrite.
    {"ServerFile", "SRV-A", " Error  75  occured:   Path/File access error"},
    {"Computers", "Computers", " Error  70  occured:   Permission denied"},
};

class UnreadableFileTest : public SetupFixture, public ::testing::WithParamInterface<UnreadableCase> {};

// Covers a file that cannot be read, where nothing at all may be written, not even the interval.
// The window must come back, and the list of monitored servers and the pane icon must not show a
// change that was not saved.
TEST_P(UnreadableFileTest, OkWritesNothingAndComesBack)
{
    startWithPane({"SRV-A", "SRV-B"}, {"SRV-B"});
    Form2& s = openFor("SRV-A");
    addWatched("Dfs Service", {"Alert"});
    s.VScroll1->setValue(-45);
    // SRV-A has no file yet, so removing it reports failure. That is accepted as long as the name
    // is free for the folder.
    ASSERT_TRUE(QFile::remove(filePath(GetParam().folderInPlace)) || !fileExists(GetParam().folderInPlace));
    ASSERT_TRUE(QDir(folder()).mkdir(GetParam().folderInPlace));
    tp().msg().expect(GetParam().box, platform::mb::OK);
    mouseOn(s.Command3);

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(QFileInfo(filePath(GetParam().folderInPlace)).isDir());
    // The window was set to 45 minutes. The old 30 in the file shows that OK reads both files
    // before its first write.
    EXPECT_EQ(fileLines("Interval"), QStringList{"30"});
    // The file that is now a folder cannot be compared, so each case checks the other one of the
    // two.
    if (QString(GetParam().folderInPlace) != "Computers")
        EXPECT_EQ(fileLines("Computers"), QStringList{"SRV-B"});
    else
        EXPECT_FALSE(fileExists("SRV-A"));
    EXPECT_EQ(rows(s.List3), QStringList{"SRV-B"});
    const Form1& f = Form1::get();
    EXPECT_EQ(f.ListView2->smallIcon(f.ListView2->findItem("SRV-A")), Form1::IconReachable);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest, ::testing::ValuesIn(UnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupWindowTest, FailedRewriteKeepsTheOldFileAndTheWindow)
{
    startWithPane({"SRV-A", "SRV-B"}, {"SRV-B"});
    // Its size serves as the limit below: the old content would just fit, but the same content
    // with one more record would not, so the rewrite breaks off partway.
    const QByteArray before = lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines());
    writeFile("SRV-A", before);
    Form2& s = openFor("SRV-A");
    addWatched("Dfs Service", {"Restart Service"});
    {
        // Room for the interval, not for the server file.
        const test::FileSizeLimit limit(before.size());
        // Only the frame of the message is compared, so the test does not depend on which error
        // number the failed write is reported with. The limit ends with this block, which lets the
        // second OK succeed.
        tp().msg().expectMatching([](const QString& p) { return p.startsWith(" Error  ") && p.contains("  occured:   "); },
                                  "write error", platform::mb::OK);
        mouseOn(s.Command3);
    }
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(readFile("SRV-A"), before);
    EXPECT_EQ(fileLines("Computers"), QStringList{"SRV-B"});
    // The pattern matches names with at least one more character after SRV-A, hidden ones
    // included, so a partly written helper file left in the folder would be found.
    EXPECT_EQ(QDir(folder()).entryList({"SRV-A?*"}, QDir::Files | QDir::Hidden), QStringList{});

    // The edits are still there: OK again writes them.
    mouseOn(s.Command3);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(fileLines("SRV-A"),
              QStringList({"Spooler Service;Spooler;Alert;;;;;", "Dfs Service;Dfs;Restart Service;;;;;"}) +
                  templateLines());
    EXPECT_EQ(fileLines("Computers"), (QStringList{"SRV-B", "SRV-A"}));
}

TEST_F(SetupWindowTest, FailedListingWhileOpenLeavesTheWindowAsItWas)
{
    startWithPane({"SRV-A", "SRV-B", "SRV-DOWN"}, {"SRV-A"});
    const QByteArray file = lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines());
    writeFile("SRV-A", file);
    writeFile("SRV-B", lines(QStringList{"W3SVC Service;W3SVC;Alert;;;;;"} + templateLines()));
    Form2& s = openFor("SRV-A");
    // Taken before the failed listing, to compare the key names with afterwards.
    const QStringList services = rows(s.List6);

    // SRV-B's service manager does not answer the listing.
    selectServer("SRV-B");
    scm().fail(FaultyScm::Call::OpenSCManager, 1722);
    tp().msg().expectMatching([](const QString& p) { return p.contains("open Service Manager failed.   Error  1722"); },
                              "listing failure", platform::mb::OK);
    Form1::get().Command7_Click();
    // Takes the fault back, so that what follows runs against a working service manager.
    scm().fail(FaultyScm::Call::OpenSCManager, 0);

    EXPECT_TRUE(s.isVisible());
    // The labels and the lists must still belong to the same server. SRV-B's name above SRV-A's
    // records would make the next OK write them to the wrong file.
    EXPECT_EQ(s.Label6->text(), "SRV-A");
    EXPECT_EQ(s.Label1->text(), "All Registered Services on : SRV-A");
    EXPECT_EQ(s.Label3->text(), "Monitor Services on Computer: SRV-A");
    EXPECT_EQ(rows(s.List2), QStringList{"Spooler Service"});
    EXPECT_EQ(rows(s.List6), services);
    EXPECT_EQ(s.ListView1->count(), services.size());

    mouseOn(s.Command3);
    EXPECT_EQ(readFile("SRV-A"), file);
    EXPECT_EQ(fileLines("SRV-B"), QStringList{"W3SVC Service;W3SVC;Alert;;;;;"} + templateLines());
    EXPECT_EQ(fileLines("Computers"), QStringList{"SRV-A"});
}

// A state of Computers at the moment of OK and what must become of it. A last line without CR LF
// still counts as a name, and an added name must start on its own line: after "SRV-DOWN" it must
// not become "SRV-DOWNSRV-A". Of several spellings of one server the first stays as written and
// the others go, while a removal takes them all.
struct ComputersCase {
    const char* name;
    QByteArray computers; // Computers as the file stands when OK is pressed
    bool watch;           // OK with a watched service of SRV-A, or with its last one removed
    QStringList after;
};

const ComputersCase ComputersCases[] = {
    {"OtherCaseOnAnUnterminatedLastLine", "SRV-B\r\nsrv-a", true, {"SRV-B", "srv-a"}},
    {"AddedAfterAnUnterminatedLastLine", "SRV-B\r\nSRV-DOWN", true, {"SRV-B", "SRV-DOWN", "SRV-A"}},
    {"OnceInAnyCase", "srv-a\r\nSRV-B\r\nSRV-A\r\n", true, {"srv-a", "SRV-B"}},
    {"RemovedInAnyCase", "srv-a\r\nSRV-B\r\nSrv-A", false, {"SRV-B"}},
};

class ComputersTest : public SetupFixture, public ::testing::WithParamInterface<ComputersCase> {};

TEST_P(ComputersTest, OkChangesThisServerOnlyWhateverItsLetterCase)
{
    startWithPane({"SRV-A", "SRV-B", "SRV-DOWN"});
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;"} + templateLines()));
    Form2& s = openFor("SRV-A");
    if (GetParam().watch) {
        addWatched("Dfs Service", {"Alert"});
    } else {
        mouseOn(s.List2, 0);
        mouseOn(s.Command2);
    }
    // Written only after the window was opened and edited, so the result can be right only if OK
    // reads the file afresh instead of relying on what was loaded before.
    writeFile("Computers", GetParam().computers);
    mouseOn(s.Command3);
    EXPECT_EQ(fileLines("Computers"), GetParam().after);
    EXPECT_EQ(rows(s.List3), GetParam().after);
    const Form1& f = Form1::get();
    int inChooser = 0;
    for (int i = 0; i < f.Combo1->ListCount(); ++i)
        inChooser += f.Combo1->List(i).compare("SRV-A", Qt::CaseInsensitive) == 0;
    // An upper limit, because the same check serves the cases that watch the server and the one
    // that removes it.
    EXPECT_LE(inChooser, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ComputersTest, ::testing::ValuesIn(ComputersCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ignoring letter case has to work beyond A to Z as well. A comparison that folds only those
// letters would take "ü" and "Ü" for different ones, add the server a second time and fail to
// remove it later.
TEST_F(SetupWindowTest, ServerWithAnAnsiLetterIsFoundInComputersInAnyCase)
{
    NetworkDescription n = monitoringNetwork();
    // Names reach the network in ANSI.
    n.computers.push_back(computer("SRV-M\xDC" "NCHEN", {service("Spooler"), service("W3SVC")}));
    n.computers.back().address = "10.20.2.1";
    useNetwork(n);
    startWithPane({"SRV-MÜNCHEN", "SRV-B"});
    Form2& s = openFor("SRV-MÜNCHEN");
    ASSERT_EQ(s.Label6->text(), "SRV-MÜNCHEN");
    mouseOn(s.ListView1, "W3SVC Service");
    mouseOn(s.Command1);
    Form3::get().List1->AddItem("Alert");
    mouseOn(Form3::get().Command1);
    // The program's files hold one byte per character, so the name is written in Latin-1 and not
    // in UTF-8.
    writeFile("Computers", QString("srv-münchen\r\nSRV-B").toLatin1());
    mouseOn(s.Command3);
    EXPECT_EQ(fileLines("Computers"), (QStringList{"srv-münchen", "SRV-B"}));
    EXPECT_EQ(fileLines("SRV-MÜNCHEN"), QStringList{"W3SVC Service;W3SVC;Alert;;;;;"} + templateLines());

    openFor("SRV-MÜNCHEN");
    mouseOn(s.List2, 0);
    mouseOn(s.Command2);
    mouseOn(s.Command3);
    EXPECT_EQ(fileLines("Computers"), QStringList{"SRV-B"});
}

// A starting value, one action on the scroll bar and the minutes shown afterwards. As values are
// negated minutes, a step down from -30 gives -31, shown as 31. At -240 and -1 the range ends and
// the value stays. A click on the track also moves by one, from -30 to -29.
struct SpinCase {
    const char* name;
    int start;
    QAbstractSlider::SliderAction action;
    const char* label;
};

const SpinCase SpinCases[] = {
    {"UpperArrowAt240StaysAt240", -240, QAbstractSlider::SliderSingleStepSub, "240"},
    {"LowerArrowAt1StaysAt1", -1, QAbstractSlider::SliderSingleStepAdd, "1"},
    {"UpperArrowAddsAMinute", -30, QAbstractSlider::SliderSingleStepSub, "31"},
    {"TrackClickTakesOneStep", -30, QAbstractSlider::SliderPageStepAdd, "29"},
};

class SpinnerTest : public SetupFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinnerTest, KeepsIntervalBetween1And240)
{
    startWithPane();
    Form2& s = Form2::get();
    s.VScroll1->setValue(GetParam().start);
    // Goes through the scroll bar's own steps and range, as the arrows do, whereas setValue would
    // bypass the step sizes.
    s.VScroll1->triggerAction(GetParam().action);
    EXPECT_EQ(s.Label5->text(), GetParam().label);
    EXPECT_EQ(fileLines("Interval"), QStringList{"30"}); // nothing written before OK
}

INSTANTIATE_TEST_SUITE_P(Arrows, SpinnerTest, ::testing::ValuesIn(SpinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupWindowTest, RightClickMenuOfTheServicesList)
{
    startWithPane();
    Form2& s = Form2::get();
    // Empty list: the menu with its entry disabled.
    tp().dialogs().queuePopup(std::nullopt);
    // The popup queued above is closed without a choice, so only the menu's content is checked
    // here.
    s.ListView1_MouseDown(2, 0, 0, 0);
    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    ASSERT_EQ(tp().dialogs().calls()[0].menu.size(), 1u);
    EXPECT_EQ(tp().dialogs().calls()[0].menu[0].text, "Add to Monitor...");
    EXPECT_FALSE(tp().dialogs().calls()[0].menu[0].enabled);

    openFor("SRV-A");
    s.ListView1->clearSelection();
    tp().msg().expect("Please select an Item ", platform::mb::OK);
    s.ListView1_MouseDown(2, 0, 0, 0);
    // Still one call: with services listed but none selected, the message box takes the place of
    // the menu.
    EXPECT_EQ(tp().dialogs().calls().size(), 1u);

    // A chosen service: the entry runs Add.
    choose("Fax Service");
    s.ListView1_MouseDown(1, 0, 0, 0); // the left button opens nothing
    tp().dialogs().queuePopup("Add to Monitor...");
    s.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_TRUE(Form3::get().isVisible());
    EXPECT_EQ(Form3::get().Frame1->title(), "Monitoring Options for Service : Fax Service");
    // The alert window serves both Add and Edit, and this flag tells them apart. Coming from the
    // menu it must stand for Add.
    EXPECT_FALSE(globals().console.editmode);
}

// The main window can be limited to active services. The setup window must list all registered
// ones regardless, since a stopped service can be worth monitoring too.
TEST_F(SetupWindowTest, ServersPaneEntryListsAllServices)
{
    Form1& f = startWithPane();
    selectServer("SRV-B");
    f.Command6_Click(); // active services only
    EXPECT_FALSE(globals().console.showallservices);
    f.mnumonwin_Click();
    Form2& s = Form2::get();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.Label1->text(), "All Registered Services on : SRV-B");
    EXPECT_EQ(rows(s.List6), (QStringList{"Spooler", "W3SVC"}));
}

} // namespace
} // namespace wl::testing
