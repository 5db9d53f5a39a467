/*
 * Drives Form1's lookups of one service's details and of its dependents against a simulated
 * service manager, checking both what the form shows and which calls it made. servicedetails fills
 * the text boxes and sets laststate and scmopenfailed. depservices takes the key from Text3,
 * respects scmopenfailed, and fills List2 with display names and List4 with keys. Faults are
 * scripted per kind of call, and expected boxes are announced, before the method under test runs.
 */
#include "services/ServicesFixture.h"

namespace wl::test {
namespace {

using Call = ScriptedScm::Call;
using Fault = ScriptedScm::Fault;

class DetailsTest : public ServicesFixture {};

TEST_F(DetailsTest, FillsTheDetailBoxes)
{
    Form1& f = startOn("SRV-FILE01");
    f.servicedetails("Dfs");
    EXPECT_EQ(details(f), (QStringList{"", "Stopped", "Automatic", "LocalSystem", "C:\\WINNT\\system32\\Dfs.exe"}));
    EXPECT_EQ(f.laststate, QString("Stopped"));
    EXPECT_FALSE(f.scmopenfailed);
    EXPECT_EQ(globals().console.currentserver, QString("SRV-FILE01"));

    // The rights asked for are part of the contract: connect access on the manager and read access
    // on the service are enough to show details.
    const auto opens = scm().calls(Call::OpenSCManager);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].access, win32::SC_MANAGER_CONNECT);
    ASSERT_EQ(scm().calls(Call::OpenService).size(), 1u);
    EXPECT_EQ(scm().calls(Call::OpenService)[0].access, win32::GENERIC_READ);
    const auto config = scm().calls(Call::QueryServiceConfig);
    // The configuration is read in two steps: a call with an empty buffer learns the size needed,
    // and a second one with a larger buffer fetches the data.
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config[0].bufSize, 0u);
    EXPECT_GT(config[1].bufSize, 36u);
}

class StartTypeTest : public DetailsTest,
                      public ::testing::WithParamInterface<std::pair<std::uint32_t, const char*>> {};

TEST_P(StartTypeTest, StartTypeWord)
{
    const auto [startType, word] = GetParam();
    wl::testing::NetworkDescription n = servicesNetwork();
    auto s = wl::testing::service("Driverish");
    s.startType = startType;
    auto c = wl::testing::computer("SRV-TYPES", {s});
    c.address = "10.30.0.8";
    // The extra computer goes into a copy of the services network, which must be installed with
    // useNetwork before the form starts on it.
    n.computers.push_back(c);
    useNetwork(n);
    Form1& f = startOn("SRV-TYPES", {"SRV-TYPES"});
    // Text planted beforehand shows whether the box was written. Codes 2, 3 and 4 replace it with
    // a word, while 0 and 1 have no word and leave "previous" standing.
    f.Text5->setText("previous");
    f.servicedetails("Driverish");
    EXPECT_EQ(f.Text5->Text(), QString(word));
}

INSTANTIATE_TEST_SUITE_P(Codes, StartTypeTest,
                         ::testing::Values(std::pair{2u, "Automatic"}, std::pair{3u, "Manual"},
                                           std::pair{4u, "Disabled"}, std::pair{0u, "previous"},
                                           std::pair{1u, "previous"}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.first); });

struct DetailsFault {
    const char* name;
    Call call;
    // One entry for each successive call of that kind. An empty entry lets the call through to the
    // simulated manager, so {nullopt, Fault{87}} lets the size probe run normally and fails the
    // call after it.
    std::vector<std::optional<Fault>> outcomes;
    QStringList boxes;
    QString state; // Text4 afterwards ("kept" before the query)
    friend void PrintTo(const DetailsFault& c, std::ostream* os) { *os << c.name; }
};

class DetailsFaultTest : public DetailsTest, public ::testing::WithParamInterface<DetailsFault> {};

TEST_P(DetailsFaultTest, ReportsAndKeepsWhatWasFilled)
{
    const DetailsFault& c = GetParam();
    Form1& f = startOn("SRV-FILE01");
    // Marks the state box, so that a failure before the status was read can be told from one after
    // it.
    f.Text4->setText("kept");
    for (const auto& outcome : c.outcomes)
        scm().script(c.call, outcome);
    for (const QString& box : c.boxes)
        expectBox(box);
    f.servicedetails("Dfs");
    const auto& boxes = tp().msg().boxes();
    // The count is checked as well as the texts, so a failure that is reported twice or not at all
    // is caught.
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.boxes.size()));
    for (const auto& box : boxes) {
        EXPECT_EQ(box.style, 0);
        EXPECT_EQ(box.title, QString("Wardline"));
    }
    // The status is read before the configuration. A fault in opening or querying the service
    // therefore leaves "kept", while a configuration fault comes after the box was already set to
    // "Stopped".
    EXPECT_EQ(f.Text4->Text(), c.state);
    // The flag stands for a failed open of the manager alone; failures on the service itself must
    // not set it, or the dependents would be skipped too.
    EXPECT_FALSE(f.scmopenfailed);
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DetailsFaultTest,
    ::testing::Values(
        DetailsFault{"OpenService", Call::OpenService, {Fault{5}}, {"Open Service failed.   Error  5"}, "kept"},
        DetailsFault{"QueryStatus", Call::QueryServiceStatus, {Fault{6}}, {"Query Service failed.   Error  6"}, "kept"},
        // A probe refused with another code than 122 is reported, and so is the second call.
        DetailsFault{
            "ConfigTwice",
            Call::QueryServiceConfig,
            {Fault{5}, Fault{5}},
            {"Query Service Configuration failed.   Error  5", "Query Service Configuration failed.   Error  5"},
            "Stopped"},
        DetailsFault{"ConfigSecondCall",
                     Call::QueryServiceConfig,
                     {std::nullopt, Fault{87}},
                     {"Query Service Configuration failed.   Error  87"},
                     "Stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a manager the details stop at once, and the dependents of the same click are not asked for.
TEST_F(DetailsTest, NoManagerSkipsTheDependents)
{
    Form1& f = startOn("SRV-NOMGR");
    f.Text3->setText("Spooler");
    expectBox("Open Service Manager failed.   Error  1722");
    f.servicedetails("Spooler");
    EXPECT_TRUE(f.scmopenfailed);
    // Drops the calls made by servicedetails, so the empty record below speaks for depservices
    // alone. With scmopenfailed set, it returns before trying the manager, and the box count stays
    // at one.
    scm().clearCalls();
    std::int32_t active = 1;
    f.depservices(active);
    EXPECT_TRUE(scm().calls().empty());
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
}

TEST_F(DetailsTest, RunningDependents)
{
    Form1& f = startOn("SRV-FILE01");
    // The spaces around the key are deliberate: the service must be opened as "RPCSS", so
    // depservices trims the text first.
    f.Text3->setText("  RPCSS ");
    std::int32_t active = 1;
    f.depservices(active);
    EXPECT_EQ(entries(*f.List2), (QStringList{"Browser Service", "LanmanServer Service"}));
    EXPECT_EQ(entries(*f.List4), (QStringList{"Browser", "LanmanServer"}));
    ASSERT_EQ(scm().calls(Call::OpenService).size(), 1u);
    EXPECT_EQ(scm().calls(Call::OpenService)[0].name, "RPCSS");
    EXPECT_EQ(scm().calls(Call::OpenService)[0].access, win32::SERVICE_ALL_ACCESS);
    const auto enums = scm().calls(Call::EnumDependentServices);
    // Again a probe with no buffer followed by the real call. For the two running dependents the
    // second buffer has room for three records of 36 bytes, one more than is filled.
    ASSERT_EQ(enums.size(), 2u);
    EXPECT_EQ(enums[0].bufSize, 0u);
    EXPECT_EQ(enums[0].filter, win32::SERVICE_ACTIVE);
    EXPECT_EQ(enums[1].bufSize, 3u * 36);
}

TEST_F(DetailsTest, NoRunningDependentsKeepsTheHiddenKeys)
{
    Form1& f = startOn("SRV-FILE01");
    f.Text3->setText("RPCSS");
    std::int32_t active = 1;
    f.depservices(active);
    // The second lookup finds nothing running. List2 is replaced by a message, but List4 still
    // holds the keys of the RPCSS lookup, so the two lists no longer correspond row by row.
    f.Text3->setText("Dfs");
    f.depservices(active);
    EXPECT_EQ(entries(*f.List2), QStringList{"No Dependent Services Running"});
    EXPECT_EQ(entries(*f.List4), (QStringList{"Browser", "LanmanServer"}));
}

TEST_F(DetailsTest, DependentsFailures)
{
    Form1& f = startOn("SRV-FILE01");
    f.List2->AddItem("before");
    f.Text3->setText("RPCSS");
    std::int32_t active = 1;
    // A probe refused with another code leaves both lists and says nothing.
    scm().script(Call::EnumDependentServices, Fault{5});
    f.depservices(active);
    EXPECT_EQ(entries(*f.List2), QStringList{"before"});
    // The second call refused.
    scm().script(Call::EnumDependentServices, std::nullopt);
    // The empty outcome queued first is used up by the probe, so this fault reaches the second
    // call. Unlike a refused probe, that failure is shown in a box, yet List2 still keeps its old
    // entry.
    scm().script(Call::EnumDependentServices, Fault{5});
    expectBox("EnumServicesStatus failed. Error = 5");
    f.depservices(active);
    EXPECT_EQ(entries(*f.List2), QStringList{"before"});
    // The service cannot be opened.
    f.Text3->setText("Nothing");
    expectBox("Open Service failed.   Error  1060");
    f.depservices(active);
    // Checked once at the end, this covers the three failures above: a refused probe, a refused
    // second call and a service that does not exist (1060).
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

} // namespace
} // namespace wl::test
