// The simulated service control manager's own rules: dependencies on start, states read from the
// description, self-stopping services, buffer arithmetic and the computers without a usable manager.

#include "SimTestNetworks.h"
#include "TestClock.h"
#include "platform/sim/SimulatedPlatform.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace wl::test {
namespace {

using namespace win32;
using platform::EnumServiceStatus;
using platform::ScHandle;
using platform::ServiceStatus;

// Gives each test a small network of its own and the shorthand to drive its service manager. A
// test loads a network first, then opens, starts, stops and lists by service name, and moves the
// clock to let pending states settle. The helpers share one manager handle, opened at the first
// use, and collect what they open. TearDown closes the collection and then expects no open handle
// at all, which also catches handles a test opened itself and forgot.
class SimScmTest : public testing::Test {
protected:
    // A network of one server, SRV, with the given services.
    void load(std::vector<platform::ServiceDescription> services)
    {
        platform::NetworkDescription n;
        // SRV is also the local computer, which is what lets open() reach it with an empty
        // computer name.
        n.localComputer = "SRV";
        n.computers.push_back(computer("SRV", "10.9.0.1", std::move(services)));
        loadNetwork(n);
    }

    void loadNetwork(const platform::NetworkDescription& n)
    {
        // Replaces any earlier simulation, so the pointer to its manager is fetched anew. The
        // shared manager handle and the collected handles are not reset, so load before the first
        // open.
        m_platform.emplace(n, m_clock);
        m_scm = &m_platform->scm();
    }

    void TearDown() override
    {
        // Nothing was loaded, so there is no manager to close handles with.
        if (!m_platform)
            return;
        for (ScHandle h : m_handles)
            EXPECT_EQ(m_scm->CloseServiceHandle(h), 0u);
        // A test that opens a handle directly must close it or add it to m_handles, or this count
        // fails.
        EXPECT_EQ(m_platform->openHandleCount(), 0u);
    }

    ScHandle open(const std::string& name, std::uint32_t access = SERVICE_ALL_ACCESS)
    {
        // The manager is opened once, on the local computer, and kept for later calls. Tests that
        // list services call open() first for this reason, as m_manager is 0 until then.
        if (!m_manager) {
            EXPECT_EQ(m_scm->OpenSCManagerA("", SC_MANAGER_ALL_ACCESS, m_manager), 0u);
            m_handles.push_back(m_manager);
        }
        ScHandle h = 0;
        // The result is only expected, not asserted, so after a failure the test goes on with
        // whatever handle came back.
        EXPECT_EQ(m_scm->OpenServiceA(m_manager, name, access, h), 0u) << name;
        m_handles.push_back(h);
        return h;
    }

    std::uint32_t state(const std::string& name)
    {
        ServiceStatus status;
        // Each call opens another handle with read access only. The state is worked out for the
        // clock's present time, so a test advances the clock before asking.
        EXPECT_EQ(m_scm->QueryServiceStatus(open(name, GENERIC_READ), status), 0u);
        return status.currentState;
    }

    std::uint32_t start(const std::string& name) { return m_scm->StartServiceA(open(name)); }

    std::uint32_t control(const std::string& name, std::uint32_t code)
    {
        ServiceStatus status;
        // The status is dropped; tests that look at it call ControlService themselves.
        return m_scm->ControlService(open(name), code, status);
    }

    std::vector<std::string> dependents(const std::string& name, std::uint32_t filter = SERVICE_STATE_ALL)
    {
        std::vector<EnumServiceStatus> list;
        std::uint32_t needed = 0;
        // The buffer has room for 100 records. A longer list would not return 0 here, so the long
        // chain test calls the manager directly.
        EXPECT_EQ(m_scm->EnumDependentServicesA(open(name), filter, 100 * ENUM_SERVICE_STATUS_SIZE, list, needed), 0u);
        std::vector<std::string> names;
        for (const auto& d : list)
            names.push_back(d.serviceName);
        return names;
    }

    TestClock m_clock;
    // Empty until a test loads its network, because the platform takes the network when it is
    // constructed. The clock is declared ahead of it and outlives it.
    std::optional<platform::SimulatedPlatform> m_platform;
    platform::SimServiceControlManager* m_scm = nullptr;
    ScHandle m_manager = 0;
    std::vector<ScHandle> m_handles;
};

TEST_F(SimScmTest, StartTakesStoppedDependenciesAlong)
{
    // Top needs Middle, which needs Base, so one start has to reach two levels down. Other is
    // already running and is left as it is, and Bystander is in nobody's list.
    load({service("Base", SERVICE_STOPPED), service("Middle", SERVICE_STOPPED, {"Base"}),
          service("Top", SERVICE_STOPPED, {"Middle", "Other"}), service("Other"),
          service("Bystander", SERVICE_STOPPED)});
    ASSERT_EQ(start("Top"), 0u);
    for (const char* name : {"Top", "Middle", "Base"})
        EXPECT_EQ(state(name), SERVICE_START_PENDING) << name;
    EXPECT_EQ(state("Other"), SERVICE_RUNNING);
    // The whole chain shares one pending period: Base, Middle and Top all turn to running 2000 ms
    // after the single call, not 2000 ms one after another.
    m_clock.advance(1999);
    EXPECT_EQ(state("Base"), SERVICE_START_PENDING);
    m_clock.advance(1);
    for (const char* name : {"Top", "Middle", "Base"})
        EXPECT_EQ(state(name), SERVICE_RUNNING) << name;
    EXPECT_EQ(state("Bystander"), SERVICE_STOPPED);
}

// One network in which "Top" must fail to start, with the error expected. The services are kept in
// the case so that the test can compare each one with its described state afterwards.
struct StartFailureCase {
    const char* name;
    std::vector<platform::ServiceDescription> services;
    std::uint32_t expected;
};

class StartFailureTest : public SimScmTest, public testing::WithParamInterface<StartFailureCase> {};

// "Top" cannot start; nothing changes anywhere.
TEST_P(StartFailureTest, NothingStarts)
{
    load(GetParam().services);
    EXPECT_EQ(start("Top"), GetParam().expected);
    // Dependencies have to be checked before anything is started. In the case two levels down,
    // Base could be started by itself if its own dependency existed, and it must still be stopped
    // after the failure.
    for (const auto& s : GetParam().services)
        EXPECT_EQ(state(s.name), s.state) << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailureTest,
    testing::Values(
        StartFailureCase{
            "DisabledService", {service("Top", SERVICE_STOPPED, {}, SERVICE_DISABLED)}, ERROR_SERVICE_DISABLED},
        StartFailureCase{"MissingDependency",
                         {service("Top", SERVICE_STOPPED, {"Gone"}), service("Base", SERVICE_STOPPED)},
                         ERROR_SERVICE_DEPENDENCY_FAIL},
        StartFailureCase{
            "DisabledStoppedDependency",
            {service("Top", SERVICE_STOPPED, {"Base"}), service("Base", SERVICE_STOPPED, {}, SERVICE_DISABLED)},
            ERROR_SERVICE_DEPENDENCY_FAIL},
        StartFailureCase{"MissingDependencyTwoLevelsDown",
                         {service("Top", SERVICE_STOPPED, {"Base"}), service("Base", SERVICE_STOPPED, {"Gone"})},
                         ERROR_SERVICE_DEPENDENCY_FAIL},
        StartFailureCase{"PausedService", {service("Top", SERVICE_PAUSED)}, ERROR_SERVICE_ALREADY_RUNNING},
        StartFailureCase{"StopPendingService", {service("Top", SERVICE_STOP_PENDING)}, ERROR_SERVICE_ALREADY_RUNNING}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimScmTest, RunningDisabledDependencyIsNoObstacle)
{
    // The start type matters only for a service that has to be started. The same Base, when
    // stopped, makes the start fail with ERROR_SERVICE_DEPENDENCY_FAIL.
    load({service("Top", SERVICE_STOPPED, {"Base"}), service("Base", SERVICE_RUNNING, {}, SERVICE_DISABLED)});
    EXPECT_EQ(start("Top"), 0u);
}

TEST_F(SimScmTest, DependencyCycleStartsEachMemberOnce)
{
    // A needs B and B needs A. The walk has to remember what it has visited, or it would go round
    // without end.
    load({service("A", SERVICE_STOPPED, {"B"}), service("B", SERVICE_STOPPED, {"A"})});
    ASSERT_EQ(start("A"), 0u);
    m_clock.advance(2000);
    EXPECT_EQ(state("A"), SERVICE_RUNNING);
    EXPECT_EQ(state("B"), SERVICE_RUNNING);
    // Through B, A depends on itself, yet it is not listed among its own dependents.
    EXPECT_EQ(dependents("A"), std::vector<std::string>{"B"});
}

// A chain as long as a large network's: each service depends on the one before it. Starting the last takes
// the whole chain along; the first lists every other, the last of the chain first.
TEST_F(SimScmTest, LongDependencyChainStartsAndListsWhole)
{
    // A walk that called itself once per link would go 50,000 calls deep here, so this also guards
    // against exhausting the stack.
    constexpr int Length = 50'000;
    const auto name = [](int i) { return "Svc" + std::to_string(i); };
    std::vector<platform::ServiceDescription> chain;
    // Svc0 depends on nothing, and Svc1 to Svc49999 each on the one before.
    for (int i = 0; i < Length; ++i)
        chain.push_back(service(name(i), SERVICE_STOPPED, i == 0 ? std::vector<std::string>{} : std::vector{name(i - 1)}));
    load(chain);

    ASSERT_EQ(start(name(Length - 1)), 0u);
    // Svc0 is 49,999 links below the service that was started, and is pending right after the
    // call.
    EXPECT_EQ(state(name(0)), SERVICE_START_PENDING);
    m_clock.advance(2000);
    EXPECT_EQ(state(name(0)), SERVICE_RUNNING);
    EXPECT_EQ(state(name(Length / 2)), SERVICE_RUNNING);

    std::vector<EnumServiceStatus> list;
    std::uint32_t needed = 0;
    // The buffer is given room for 50,000 records and 49,999 come back, as Svc0 does not list
    // itself.
    ASSERT_EQ(m_scm->EnumDependentServicesA(open(name(0)), SERVICE_STATE_ALL, Length * ENUM_SERVICE_STATUS_SIZE, list,
                                            needed),
              0u);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(Length - 1));
    // Deepest first: index 0 holds Svc49999 and the last index, 49998, holds Svc1.
    for (int i = 0; i < Length - 1; ++i)
        ASSERT_EQ(list[static_cast<std::size_t>(i)].serviceName, name(Length - 1 - i));
    EXPECT_EQ(control(name(0), SERVICE_CONTROL_STOP), ERROR_DEPENDENT_SERVICES_RUNNING);
}

// The state a service is loaded in, and what a stop request then returns; 0 means the stop was
// accepted.
struct StopCase {
    const char* name;
    std::uint32_t state;
    std::uint32_t expected;
};

class StopByStateTest : public SimScmTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopByStateTest, ResultAndStatus)
{
    load({service("Svc", GetParam().state)});
    ServiceStatus status;
    EXPECT_EQ(m_scm->ControlService(open("Svc"), SERVICE_CONTROL_STOP, status), GetParam().expected);
    // The status is filled in on failure as well, with the state left unchanged. An accepted stop
    // already reports stop pending in its own answer.
    EXPECT_EQ(status.currentState, GetParam().expected == 0 ? SERVICE_STOP_PENDING : GetParam().state);
}

// Running and paused services accept a stop. A stopped one reports that it is not active, and the
// four pending states refuse the control.
INSTANTIATE_TEST_SUITE_P(
    States, StopByStateTest,
    testing::Values(StopCase{"Running", SERVICE_RUNNING, 0}, StopCase{"Paused", SERVICE_PAUSED, 0},
                    StopCase{"Stopped", SERVICE_STOPPED, ERROR_SERVICE_NOT_ACTIVE},
                    StopCase{"StartPending", SERVICE_START_PENDING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
                    StopCase{"StopPending", SERVICE_STOP_PENDING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
                    StopCase{"ContinuePending", SERVICE_CONTINUE_PENDING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
                    StopCase{"PausePending", SERVICE_PAUSE_PENDING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimScmTest, PendingStatesOfTheDescriptionStay)
{
    load({service("Hung", SERVICE_START_PENDING), service("Leaving", SERVICE_STOP_PENDING)});
    // An hour passes without a change. A pending state settles after two seconds only when a start
    // or stop brought it about; one that comes from the description has no end time.
    m_clock.advance(3'600'000);
    EXPECT_EQ(state("Hung"), SERVICE_START_PENDING);
    EXPECT_EQ(state("Leaving"), SERVICE_STOP_PENDING);
}

TEST_F(SimScmTest, IndirectRunningDependentBlocksStopButStoppedOnesDoNot)
{
    // Top needs Base only by way of Middle, which is stopped. The search for running dependents
    // therefore has to go on past a stopped service.
    load({service("Base"), service("Middle", SERVICE_STOPPED, {"Base"}), service("Top", SERVICE_RUNNING, {"Middle"})});
    EXPECT_EQ(control("Base", SERVICE_CONTROL_STOP), ERROR_DEPENDENT_SERVICES_RUNNING);
    ASSERT_EQ(control("Top", SERVICE_CONTROL_STOP), 0u);
    // A stopping dependent still counts as running.
    EXPECT_EQ(control("Base", SERVICE_CONTROL_STOP), ERROR_DEPENDENT_SERVICES_RUNNING);
    // Top has now stopped, and Middle was never running, so nothing holds Base any longer.
    m_clock.advance(2000);
    EXPECT_EQ(control("Base", SERVICE_CONTROL_STOP), 0u);
}

TEST_F(SimScmTest, OtherControlCodes)
{
    load({service("Svc")});
    ServiceStatus status;
    // Read access is enough to interrogate, and the answer is the present state.
    EXPECT_EQ(m_scm->ControlService(open("Svc", GENERIC_READ), SERVICE_CONTROL_INTERROGATE, status), 0u);
    EXPECT_EQ(status.currentState, SERVICE_RUNNING);
    // The service is running and the handle has full access, so it is the code itself that is
    // refused, and the state stays as it was.
    EXPECT_EQ(control("Svc", 2 /* pause */), ERROR_INVALID_SERVICE_CONTROL);
    EXPECT_EQ(state("Svc"), SERVICE_RUNNING);
}

TEST_F(SimScmTest, SelfStopCountsFromLoadThenFromEachStart)
{
    // The last argument is the self-stop time in seconds. For a service loaded as running it
    // counts from the load, so the stop falls at 10,000 ms.
    load({service("Leaky", SERVICE_RUNNING, {}, SERVICE_AUTO_START, 10)});
    m_clock.advance(9999);
    EXPECT_EQ(state("Leaky"), SERVICE_RUNNING);
    m_clock.advance(1);
    EXPECT_EQ(state("Leaky"), SERVICE_STOPPED);

    ASSERT_EQ(start("Leaky"), 0u);
    // After a start the ten seconds count from the moment the service is running, not from the
    // call: 2000 ms pending plus 10,000 ms running, so the stop falls 12,000 ms after the start.
    m_clock.advance(2000 + 9999);
    EXPECT_EQ(state("Leaky"), SERVICE_RUNNING);
    m_clock.advance(1);
    EXPECT_EQ(state("Leaky"), SERVICE_STOPPED);
}

TEST_F(SimScmTest, LongWaitSettlesStartAndSelfStopTogether)
{
    load({service("Leaky", SERVICE_STOPPED, {}, SERVICE_AUTO_START, 10)});
    ASSERT_EQ(start("Leaky"), 0u);
    // No query comes between the start and this point. The one below has to carry the service
    // through both changes at once, running at 2 s and stopped at 12 s, and not leave it at the
    // first.
    m_clock.advance(60'000);
    EXPECT_EQ(state("Leaky"), SERVICE_STOPPED);
}

TEST_F(SimScmTest, DependentsDeepestFirstThenByName)
{
    // Diamond: Left and Right need Base, Top needs both, Tail needs Top.
    load({service("Base"), service("right", SERVICE_RUNNING, {"Base"}), service("Left", SERVICE_STOPPED, {"base"}),
          service("Top", SERVICE_RUNNING, {"Left", "right"}), service("Tail", SERVICE_RUNNING, {"Top"}),
          service("Loner")});
    // Tail is three levels above Base, Top two, Left and right one. Top is reached through both
    // Left and right but is listed once. Left gives its dependency as "base", so names match
    // without regard to case.
    EXPECT_EQ(dependents("Base"), (std::vector<std::string>{"Tail", "Top", "Left", "right"}));
    // The filter picks from the result but does not cut the walk short: the full list above has
    // running services beyond the stopped Left.
    EXPECT_EQ(dependents("Base", SERVICE_INACTIVE), (std::vector<std::string>{"Left"}));
    EXPECT_EQ(dependents("Left"), (std::vector<std::string>{"Tail", "Top"}));
    EXPECT_TRUE(dependents("Loner").empty());
}

TEST_F(SimScmTest, DependentsTooSmallBufferAsksForTheWholeList)
{
    load({service("Base"), service("A", SERVICE_RUNNING, {"Base"}), service("B", SERVICE_RUNNING, {"Base"}),
          service("C", SERVICE_RUNNING, {"Base"})});
    std::vector<EnumServiceStatus> list;
    std::uint32_t needed = 0;
    EXPECT_EQ(m_scm->EnumDependentServicesA(open("Base"), SERVICE_ACTIVE, 2 * ENUM_SERVICE_STATUS_SIZE, list, needed),
              ERROR_MORE_DATA);
    // The two records that fit are returned, but the size asked for is that of all three, 108
    // bytes, and not of the one left over. This call has no resume handle, so a caller fetches the
    // list again from the start, unlike the listing of services.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(needed, 3 * ENUM_SERVICE_STATUS_SIZE);
}

TEST_F(SimScmTest, ListingContinuesFromTheResumeHandle)
{
    load({service("delta"), service("Alpha"), service("charlie"), service("Bravo"), service("Echo")});
    // Opened only to have the shared manager handle in place for the listing.
    open("Alpha");
    std::vector<std::string> names;
    // Lives outside the loop, since each call picks up where the one before left off.
    std::uint32_t resume = 0;
    std::uint32_t result = ERROR_MORE_DATA;
    int calls = 0;
    // The limit of 10 keeps a resume handle that never advances from looping for ever. On success
    // the first condition ends the loop before the counter is raised, so calls stays the number of
    // calls made.
    while (result == ERROR_MORE_DATA && ++calls < 10) {
        std::vector<EnumServiceStatus> part;
        std::uint32_t needed = 0;
        result = m_scm->EnumServicesStatusA(m_manager, SERVICE_WIN32, SERVICE_STATE_ALL, 2 * ENUM_SERVICE_STATUS_SIZE,
                                            part, needed, resume);
        for (const auto& s : part)
            names.push_back(s.serviceName);
    }
    EXPECT_EQ(result, 0u);
    // The resume handle returns to 0 once the list is complete.
    EXPECT_EQ(resume, 0u);
    // Five services at two a call come as 2, 2 and 1.
    EXPECT_EQ(calls, 3);
    // Sorted without regard to case: by character code, "Echo" would come before "charlie" and
    // "delta".
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta", "Echo"}));
}

TEST_F(SimScmTest, ListingRejectsBadArguments)
{
    load({service("Svc")});
    open("Svc");
    std::vector<EnumServiceStatus> list;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    // A state filter of 0 selects neither active nor inactive services and is refused, not
    // answered with an empty list.
    EXPECT_EQ(m_scm->EnumServicesStatusA(m_manager, SERVICE_WIN32, 0, 0, list, needed, resume),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_scm->EnumServicesStatusA(m_manager, 0x100, SERVICE_STATE_ALL, 0, list, needed, resume),
              ERROR_INVALID_PARAMETER);
    // Drivers only: the network has none.
    EXPECT_EQ(m_scm->EnumServicesStatusA(m_manager, 0x0B, SERVICE_STATE_ALL, 0, list, needed, resume), 0u);
}

TEST_F(SimScmTest, ConfigurationSizeAndContents)
{
    platform::ServiceDescription s = service("Spooler", SERVICE_RUNNING, {"RPCSS", "Http"}, SERVICE_AUTO_START);
    s.displayName = "Print Spooler";
    s.path = "C:\\WINNT\\system32\\spoolsv.exe"; // 29
    s.account = "LocalSystem";                   // 11
    load({s, service("RPCSS"), service("Http")});
    platform::QueryServiceConfig config;
    std::uint32_t needed = 0;
    const ScHandle h = open("Spooler", GENERIC_READ);
    ASSERT_EQ(m_scm->QueryServiceConfigA(h, 0, config, needed), ERROR_INSUFFICIENT_BUFFER);
    // 36 for the fixed part, 29 + 1 for the path, 11 + 1 for the account, 13 + 1 for the display
    // name and 12 for the dependency list, 104 in all.
    EXPECT_EQ(needed, 36u + 30 + 12 + 14 + (6 + 5 + 1)); // texts with their NULs, one more after the list
    ASSERT_EQ(m_scm->QueryServiceConfigA(h, needed, config, needed), 0u);
    EXPECT_EQ(config.serviceType, SERVICE_WIN32_OWN_PROCESS);
    EXPECT_EQ(config.startType, SERVICE_AUTO_START);
    EXPECT_EQ(config.binaryPathName, s.path);
    EXPECT_EQ(config.serviceStartName, "LocalSystem");
    EXPECT_EQ(config.displayName, "Print Spooler");
    // The dependencies come back in the order and spelling of the description.
    EXPECT_EQ(config.dependencies, (std::vector<std::string>{"RPCSS", "Http"}));
}

TEST_F(SimScmTest, EmptyDisplayNameShowsTheKeyName)
{
    platform::ServiceDescription s = service("Bare");
    // Cleared after the helper has built the service, so that the listing has to fall back on the
    // key name.
    s.displayName.clear();
    load({s});
    std::vector<EnumServiceStatus> list;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    open("Bare");
    // 36 bytes are exactly one record. The names it carries add nothing to the size, unlike the
    // texts of a configuration.
    ASSERT_EQ(m_scm->EnumServicesStatusA(m_manager, SERVICE_WIN32, SERVICE_STATE_ALL, 36, list, needed, resume), 0u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].displayName, "Bare");
}

TEST_F(SimScmTest, PartialRightsAreHonoured)
{
    load({service("Svc", SERVICE_STOPPED)});
    // The right to query the status, and no other. Each call below is judged by the rights the
    // handle was opened with.
    const ScHandle statusOnly = open("Svc", SERVICE_QUERY_STATUS);
    ServiceStatus status;
    platform::QueryServiceConfig config;
    std::uint32_t needed = 0;
    std::vector<EnumServiceStatus> list;
    EXPECT_EQ(m_scm->QueryServiceStatus(statusOnly, status), 0u);
    // 1000 bytes are ample for this small service, so the refusal comes from the missing right and
    // not from the size.
    EXPECT_EQ(m_scm->QueryServiceConfigA(statusOnly, 1000, config, needed), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_scm->EnumDependentServicesA(statusOnly, SERVICE_ACTIVE, 0, list, needed), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_scm->StartServiceA(statusOnly), ERROR_ACCESS_DENIED);
    // A handle with the start right alone is enough to start the service, so no read access is
    // needed for it.
    EXPECT_EQ(m_scm->StartServiceA(open("Svc", SERVICE_START)), 0u);
}

TEST_F(SimScmTest, HandlesAreNeverReused)
{
    load({service("Svc")});
    std::set<ScHandle> seen;
    for (int i = 0; i < 5; ++i) {
        ScHandle h = 0;
        // Each handle is closed before the next is opened, which is when a freed value could come
        // round again. With new values each time, a stale handle cannot be mistaken for a later
        // one.
        ASSERT_EQ(m_scm->OpenSCManagerA("", SC_MANAGER_CONNECT, h), 0u);
        EXPECT_NE(h, 0u);
        EXPECT_TRUE(seen.insert(h).second);
        EXPECT_EQ(m_scm->CloseServiceHandle(h), 0u);
    }
}

// ---- Computers whose manager cannot be reached ----

TEST_F(SimScmTest, ManagerlessComputerAndMissingLocalComputer)
{
    platform::NetworkDescription n;
    // The local computer is not in the list, so the open() helper, which uses an empty name,
    // cannot serve this test and it opens its managers directly.
    n.localComputer = "NOT-LISTED";
    platform::ComputerDescription nas = computer("NAS", "10.9.0.5");
    nas.manager = false;
    n.computers.push_back(nas);
    n.computers.push_back(computer("SRV", "10.9.0.1", {service("Svc")}));
    loadNetwork(n);
    ScHandle h = 0;
    // A computer without a manager and a local computer that is not listed give the same error,
    // and the handle stays 0 after both.
    EXPECT_EQ(m_scm->OpenSCManagerA("NAS", SC_MANAGER_CONNECT, h), RPC_S_SERVER_UNAVAILABLE);
    EXPECT_EQ(m_scm->OpenSCManagerA("", SC_MANAGER_CONNECT, h), RPC_S_SERVER_UNAVAILABLE);
    EXPECT_EQ(h, 0u);
    // A computer may be named by its address.
    ASSERT_EQ(m_scm->OpenSCManagerA("\\\\10.9.0.1", SC_MANAGER_CONNECT, h), 0u);
    // Opened without the helper, so it is handed to TearDown for closing.
    m_handles.push_back(h);
}

TEST_F(SimScmTest, DroppedSessionClosesTheManagerAgain)
{
    loadNetwork(conformanceNetwork());
    platform::NetResource r;
    // Written in lower case on purpose of the test: the session is then found as SRV-DB01, by the
    // computer's address, and again when it is cancelled in upper case.
    r.remoteName = "\\\\srv-db01\\ipc$";
    ScHandle manager = 0;
    ASSERT_EQ(m_platform->net().WNetAddConnection2A(r, "", "", CONNECT_INTERACTIVE), 0u);
    EXPECT_TRUE(m_platform->hasSession("SRV-DB01"));
    EXPECT_TRUE(m_platform->hasSession("10.1.0.21"));
    // The order counts: this handle is opened while the session exists, and the session is
    // cancelled before the next open is tried.
    ASSERT_EQ(m_scm->OpenSCManagerA("SRV-DB01", SC_MANAGER_ENUMERATE_SERVICE, manager), 0u);
    m_handles.push_back(manager);

    ASSERT_EQ(m_platform->net().WNetCancelConnection2A("\\\\SRV-DB01\\IPC$", CONNECT_UPDATE_PROFILE, false), 0u);
    EXPECT_FALSE(m_platform->hasSession("SRV-DB01"));
    ScHandle again = 0;
    // The computer can still be reached, so the answer is a denial and not
    // RPC_S_SERVER_UNAVAILABLE.
    EXPECT_EQ(m_scm->OpenSCManagerA("SRV-DB01", SC_MANAGER_CONNECT, again), ERROR_ACCESS_DENIED);
    // The handle opened during the session stays usable.
    std::vector<EnumServiceStatus> list;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    // Rights are settled when the handle is opened, so the listing works without the session. The
    // server has one service, which fits the 36 bytes exactly.
    EXPECT_EQ(m_scm->EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, 36, list, needed, resume), 0u);
    EXPECT_EQ(list.size(), 1u);
}

} // namespace
} // namespace wl::test
