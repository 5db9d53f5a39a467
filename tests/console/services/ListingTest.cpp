/*
 * Checks how Form1 lists a server's services, from the button click to the filled or cleared pane.
 * A listing opens the manager with one retry, probes for the buffer size, enumerates, and runs
 * each service through the detail boxes to learn its state before adding the rows. The main list,
 * the one on Form2 and the lists List1 and List3 are filled together, but a failed listing clears
 * only part of them. Most tests set up a server, script faults or change Text1, and then press
 * Command2 for all services or Command6 for active ones.
 */
#include "services/ServicesFixture.h"

namespace wl::test {
namespace {

using Call = ScriptedScm::Call;
using Fault = ScriptedScm::Fault;

// Each row is the display name, a bar and the number of the row's image: here 1 for the running
// services and 2 for the stopped Dfs.
const QStringList kFileServerRows = {"Browser Service|1", "Dfs Service|2", "LanmanServer Service|1", "RPCSS Service|1"};
const QStringList kNoDetails = {"", "", "", "", ""};
const QString kEnumFailed = "Can not list Services on selected Server, EnumServicesStatus failed. LastDllError = ";
// The box texts are compared exactly, so the doubled spaces count. The error number is appended in
// each test.
const QString kOpenFailed = "Can not list Services on selected Server,  open Service Manager failed.   Error  ";

class ListingTest : public ServicesFixture {
protected:
    // A listing opens the manager for itself with enumerate access, and again with connect access
    // for the details of each service. Counting by access keeps the two apart.
    std::size_t managerOpens(std::uint32_t access)
    {
        std::size_t n = 0;
        for (const auto& r : scm().calls(Call::OpenSCManager))
            n += r.access == access ? 1 : 0;
        return n;
    }

    // The pane as a failed listing leaves it.
    void expectClearedPane(const Form1& f)
    {
        EXPECT_EQ(f.ListView1->count(), 0);
        EXPECT_EQ(f.List2->ListCount(), 0);
        EXPECT_EQ(f.Label1->text(), QString("Services:"));
        EXPECT_EQ(details(f), kNoDetails);
        // An empty list alone could also mean a server without services, so the failure has its
        // own flag. The pointer must be back to normal and the handles closed on this path too.
        EXPECT_TRUE(globals().console.listingfailed);
        EXPECT_EQ(f.MousePointer(), pointer::Default);
        EXPECT_EQ(sim().openHandleCount(), 0u);
    }
};

TEST_F(ListingTest, AllServicesWithTheirImages)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();

    EXPECT_EQ(f.Label1->text(), QString("All Registered Services on : SRV-FILE01"));
    EXPECT_EQ(rows(*f.ListView1), kFileServerRows);
    EXPECT_EQ(rows(*Form2::get().ListView1), kFileServerRows);
    EXPECT_EQ(entries(*f.List1),
              (QStringList{"Browser Service", "Dfs Service", "LanmanServer Service", "RPCSS Service"}));
    EXPECT_EQ(entries(*f.List3), (QStringList{"Browser", "Dfs", "LanmanServer", "RPCSS"}));
    // Every service passed through the detail boxes; the listing empties them at its end.
    EXPECT_EQ(details(f), kNoDetails);
    // Services are handled in list order, so the last state read is that of RPCSS, which is
    // running.
    EXPECT_EQ(f.laststate, QString("Running"));
    EXPECT_FALSE(globals().console.listingfailed);
    EXPECT_TRUE(globals().console.showallservices);
    EXPECT_EQ(globals().console.currentserver, QString("SRV-FILE01"));
    EXPECT_EQ(f.MousePointer(), pointer::Default);

    const auto opens = scm().calls(Call::OpenSCManager);
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens[0].name, "SRV-FILE01");
    EXPECT_EQ(opens[0].access, win32::SC_MANAGER_ENUMERATE_SERVICE);
    EXPECT_EQ(managerOpens(win32::SC_MANAGER_CONNECT), 4u); // one per service's details
    const auto enums = scm().calls(Call::EnumServicesStatus);
    // A probe with no buffer, then the real call. Both must use the same type and state filter, or
    // the size learned would not fit the data fetched.
    ASSERT_EQ(enums.size(), 2u);
    for (const auto& e : enums) {
        EXPECT_EQ(e.access, win32::SERVICE_WIN32);
        EXPECT_EQ(e.filter, win32::SERVICE_STATE_ALL);
    }
    EXPECT_EQ(enums[0].bufSize, 0u);
    for (const auto& r : scm().calls(Call::OpenService))
        EXPECT_EQ(r.access, win32::GENERIC_READ);
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

TEST_F(ListingTest, ActiveServices)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command6->click();
    EXPECT_EQ(f.Label1->text(), QString("Active Services on : SRV-FILE01"));
    EXPECT_EQ(rows(*f.ListView1), (QStringList{"Browser Service|1", "LanmanServer Service|1", "RPCSS Service|1"}));
    EXPECT_FALSE(globals().console.showallservices);
    // The filter has to be narrowed in the probe as well as in the second call, hence the loop
    // over both.
    for (const auto& e : scm().calls(Call::EnumServicesStatus))
        EXPECT_EQ(e.filter, win32::SERVICE_ACTIVE);
}

struct ManagerRefusal {
    const char* name;
    const char* server;
    // With no entries the server's own answer applies: SRV-SECURE refuses access by itself until a
    // session is opened, and SRV-NOMGR fails both times with 1722.
    std::vector<std::optional<Fault>> opens; // scripted outcomes of the manager opens
    QStringList boxes;
    QStringList rows;
    friend void PrintTo(const ManagerRefusal& c, std::ostream* os) { *os << c.name; }
};

class ManagerRefusalTest : public ListingTest, public ::testing::WithParamInterface<ManagerRefusal> {};

// Access denied gets one IPC$ session attempt, any refusal exactly one more open.
TEST_P(ManagerRefusalTest, RetriesTheOpenOnce)
{
    const ManagerRefusal& c = GetParam();
    Form1& f = startOn(c.server);
    for (const auto& outcome : c.opens)
        scm().script(Call::OpenSCManager, outcome);
    for (const QString& box : c.boxes)
        expectBox(box);

    f.Command2->click();

    // Two opens in every case, whether the second succeeds or not. In AccessDeniedTwice the first
    // refusal opens a session, the second ends the listing with code 5, and no third attempt
    // follows.
    EXPECT_EQ(managerOpens(win32::SC_MANAGER_ENUMERATE_SERVICE), 2u);
    EXPECT_EQ(rows(*f.ListView1), c.rows);
    // In this table, no expected rows means that the listing failed; a successful one has at least
    // one row.
    EXPECT_EQ(globals().console.listingfailed, c.rows.isEmpty());
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Opens, ManagerRefusalTest,
                         ::testing::Values(ManagerRefusal{"AccessDeniedOpensASession",
                                                          "SRV-SECURE",
                                                          {},
                                                          {"Net Connection to  SRV-SECURE  Successful!        "},
                                                          {"Schedule Service|1"}},
                                           ManagerRefusal{"OtherErrorRetriesWithoutSession",
                                                          "SRV-ONE",
                                                          {Fault{win32::RPC_S_SERVER_UNAVAILABLE}},
                                                          {},
                                                          {"W3SVC Service|1"}},
                                           ManagerRefusal{
                                               "AccessDeniedTwice",
                                               "SRV-ONE",
                                               {Fault{win32::ERROR_ACCESS_DENIED}, Fault{win32::ERROR_ACCESS_DENIED}},
                                               {"Net Connection to  SRV-ONE  Successful!        ", kOpenFailed + "5"},
                                               {}},
                                           ManagerRefusal{"NoManager", "SRV-NOMGR", {}, {kOpenFailed + "1722"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListingTest, ManagerRefusalClearsThePaneButKeepsTheHiddenLists)
{
    Form1& f = startOn("SRV-ONE");
    f.Command2->click();
    // Planted so that the clearing of List2 can be seen, since this test clicks no row that would
    // fill it.
    f.List2->AddItem("Dependent");
    // The server is taken from Text1 at the time of the listing, so changing the text is enough to
    // aim the next one at another server.
    f.Text1->setText("SRV-NOMGR");
    expectBox(kOpenFailed + "1722");
    std::int32_t all = 3;
    f.GetServiceInfo(all);

    expectStyles({16});
    EXPECT_EQ(tp().msg().boxes()[0].title, QString("Wardline"));
    expectClearedPane(f);
    // These lists and Form2's view still describe SRV-ONE while the visible pane is empty. Code
    // that reads them after a failure must consult listingfailed first.
    EXPECT_EQ(entries(*f.List1), QStringList{"W3SVC Service"});
    EXPECT_EQ(entries(*f.List3), QStringList{"W3SVC"});
    EXPECT_EQ(Form2::get().ListView1->count(), 1);
}

class BufferSizeTest : public ListingTest,
                       public ::testing::WithParamInterface<std::pair<std::uint32_t, std::uint32_t>> {};

// bytes needed / 36 + 1, rounded to the nearest whole number of records, halves to even.
TEST_P(BufferSizeTest, RecordsForTheBytesNeeded)
{
    const auto [bytesNeeded, records] = GetParam();
    Form1& f = startOn("SRV-ONE");
    // Only the probe is scripted, with the byte count it reports. The second call goes to the
    // simulated manager and returns the one real service.
    scm().script(Call::EnumServicesStatus, Fault{win32::ERROR_MORE_DATA, bytesNeeded});
    f.Command2->click();
    const auto enums = scm().calls(Call::EnumServicesStatus);
    ASSERT_EQ(enums.size(), 2u);
    // Worked through: 0 bytes give 1 record; 1000 / 36 + 1 is about 28.8, so 29 records or 1044
    // bytes; 54 gives 2.5, which goes down to 2; 18 gives 1.5, which goes up to 2.
    EXPECT_EQ(enums[1].bufSize, records * 36);
    EXPECT_EQ(rows(*f.ListView1), QStringList{"W3SVC Service|1"});
}

INSTANTIATE_TEST_SUITE_P(Probe, BufferSizeTest,
                         ::testing::Values(std::pair{0u, 1u}, std::pair{1000u, 29u}, std::pair{54u, 2u},
                                           std::pair{18u, 2u}),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param.first); });

// A service installed between the probe and the second call: the second call fails with more data.
TEST_F(ListingTest, SecondEnumerationFailsWithMoreData)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    // Row 4 is RPCSS, whose running dependents fill List2. The check after it makes sure there is
    // something for the failure to clear.
    clickRow(f, 4);
    ASSERT_GT(f.List2->ListCount(), 0);
    // Uses up the probe's turn, so that the next outcome hits the second call. ERROR_MORE_DATA is
    // 234, the number in the box.
    scm().script(Call::EnumServicesStatus, std::nullopt);
    scm().script(Call::EnumServicesStatus, Fault{win32::ERROR_MORE_DATA, 36});
    expectBox(kEnumFailed + "234");
    std::int32_t all = 3;
    f.GetServiceInfo(all);
    expectStyles({16});
    expectClearedPane(f);
}

// No Win32 service in the requested state: the probe succeeds instead of asking for more room.
TEST_F(ListingTest, EmptyStateSetFailsTheProbe)
{
    // Listing another server first leaves rows in the pane, so the later check shows that they
    // were really removed.
    Form1& f = startOn("SRV-ONE");
    f.Command2->click();
    f.Text1->setText("SRV-IDLE");
    // A probe that succeeds leaves no error code, so the failure is reported with 0.
    expectBox(kEnumFailed + "0");
    f.Command6->click();
    expectStyles({16});
    expectClearedPane(f);
    EXPECT_EQ(f.Label1->text(), QString("Services:"));
}

TEST_F(ListingTest, RowImagesNameCutsAndFailedQueries)
{
    using wl::testing::service;
    wl::testing::NetworkDescription n = servicesNetwork();
    // The key has 134 characters and the display name 135, so both exceed the limit of 125 at
    // which the listing cuts them.
    const std::string longKey = "Long" + std::string(130, 'k');
    auto longService = service(longKey);
    longService.displayName = "Long " + std::string(130, 'd');
    auto paused = service("Pausing", win32::SERVICE_PAUSE_PENDING);
    auto stopping = service("Halting", win32::SERVICE_STOP_PENDING);
    auto starting = service("Rising", win32::SERVICE_START_PENDING);
    auto sleeping = service("Sleeping", win32::SERVICE_PAUSED);
    auto c = wl::testing::computer("SRV-MIXED", {service("Alpha"), longService, paused, stopping, starting, sleeping});
    c.address = "10.30.0.9";
    n.computers.push_back(c);
    useNetwork(n);
    Form1& f = startOn("SRV-MIXED", {"SRV-MIXED"});
    // The key cut to 125 characters names no service: its details fail, its row takes the last state read.
    expectBox("Open Service failed.   Error  1060");
    f.Command2->click();

    const QString cutDisplay = QString::fromStdString(longService.displayName).left(125);
    // Rows come sorted by name, not in the order given above. The long service follows Halting,
    // whose pending stop was the last state read, so it also shows image 5. The pending pause has
    // image 0.
    EXPECT_EQ(rows(*f.ListView1), (QStringList{"Alpha Service|1", "Halting Service|5", cutDisplay + "|5",
                                               "Pausing Service|0", "Rising Service|4", "Sleeping Service|6"}));
    // Index 2 is the third entry. value() gives an empty string when the list is too short, so a
    // missing entry shows up as a failed comparison.
    EXPECT_EQ(entries(*f.List3).value(2), QString::fromStdString(longKey).left(125));
    EXPECT_EQ(entries(*f.List1).value(2), cutDisplay);
}

// A list button pressed while a listing lets messages run starts no second listing.
TEST_F(ListingTest, NoListingInsideAListing)
{
    Form1& f = startOn("SRV-FILE01");
    // The click is queued before the listing starts and runs once the listing processes events.
    // That no action is left pending afterwards proves that it really happened during the listing.
    tp().events().queueAction([&f] { f.Command6->click(); });
    f.Command2->click();
    EXPECT_EQ(tp().events().pendingActions(), 0u);
    // Two calls are one probe and one fetch, thus a single listing. The refused click must not
    // touch showallservices either, or a later refresh would use the wrong filter.
    EXPECT_EQ(scm().calls(Call::EnumServicesStatus).size(), 2u);
    EXPECT_EQ(f.Label1->text(), QString("All Registered Services on : SRV-FILE01"));
    EXPECT_TRUE(globals().console.showallservices);
    EXPECT_EQ(rows(*f.ListView1), kFileServerRows);
    EXPECT_FALSE(globals().console.listingfailed);
}

// The listing keeps its own key names: the key of a check in progress stays as it was.
TEST_F(ListingTest, CheckKeyIsLeftAlone)
{
    Form1& f = startOn("SRV-FILE01");
    globals().check.checkservicekey = "Checked";
    f.Command2->click();
    // Clicking a row looks up the service's details and dependents, so this covers that path as
    // well as the listing.
    clickRow(f, 4);
    EXPECT_EQ(globals().check.checkservicekey, QString("Checked"));
}

TEST_F(ListingTest, RefillForgetsTheClickedRow)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    clickRow(f, 2);
    EXPECT_EQ(globals().console.selectedserviceitem, 2);
    f.Command6->click();
    // Rows count from one, so 0 means that none is selected. A kept 2 would point at LanmanServer
    // in the shorter list, where Dfs no longer appears.
    EXPECT_EQ(globals().console.selectedserviceitem, 0);
}

} // namespace
} // namespace wl::test
