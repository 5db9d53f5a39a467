// The service control manager as the program uses it: opening managers, listing, details, start, stop,
// dependents and the handles.

#include "ConformanceTest.h"

#include <algorithm>
#include <cctype>

namespace wl::test {
namespace {

using namespace win32;
using platform::EnumServiceStatus;
using platform::ScHandle;
using platform::ServiceStatus;

std::string lower(std::string s)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 may be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Applied to both sides of a comparison, this makes it ignore letter case, as service names do.
std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// ---- Opening a manager ----

struct OpenManagerCase {
    // The name ends the test name, machine picks the computer from the world once the target
    // exists, and expected is the code of the open, 0 for success.
    const char* name;
    std::string (*machine)(const ConformanceWorld&);
    std::uint32_t expected;
};

class OpenManagerTest : public ConformanceTest, public testing::WithParamInterface<OpenManagerCase> {};

TEST_P(OpenManagerTest, AnswersByTheComputersState)
{
    std::uint32_t result = 0;
    // Passing &result makes openManager hand the code back instead of expecting success, which the
    // refusing cases need. A handle that did open is remembered and closed by TearDown.
    const ScHandle h = openManager(GetParam().machine(world()), SC_MANAGER_CONNECT, &result);
    EXPECT_EQ(result, GetParam().expected);
    // The handle must be nonzero exactly when the open succeeded, since callers such as
    // openService take 0 for no handle.
    EXPECT_EQ(h != 0, GetParam().expected == 0);
}

// An empty name means the local computer, and leading backslashes or other letter case do not
// change which computer is meant. Unreachable and unknown computers give the same code, while a
// computer that answers but wants a session first gives ERROR_ACCESS_DENIED.
const OpenManagerCase openManagerCases[] = {
    {"LocalByEmptyName", [](const ConformanceWorld&) { return std::string(); }, 0},
    {"LocalByName", [](const ConformanceWorld& w) { return w.localComputer; }, 0},
    {"LocalWithBackslashesInLowerCase", [](const ConformanceWorld& w) { return "\\\\" + lower(w.localComputer); }, 0},
    {"Server", [](const ConformanceWorld& w) { return w.server; }, 0},
    {"ServerWithBackslashes", [](const ConformanceWorld& w) { return "\\\\" + w.server; }, 0},
    {"ServerInLowerCase", [](const ConformanceWorld& w) { return lower(w.server); }, 0},
    {"UnreachableServer", [](const ConformanceWorld& w) { return w.unreachableServer; }, RPC_S_SERVER_UNAVAILABLE},
    {"UnknownServer", [](const ConformanceWorld& w) { return w.unknownServer; }, RPC_S_SERVER_UNAVAILABLE},
    {"ServerWithoutSession", [](const ConformanceWorld& w) { return w.sessionServer; }, ERROR_ACCESS_DENIED},
};

INSTANTIATE_TEST_SUITE_P(Machines, OpenManagerTest, testing::ValuesIn(openManagerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConformanceTest, SessionOpensARefusingManager)
{
    const std::string server = world().sessionServer;
    std::uint32_t result = 0;
    openManager(server, SC_MANAGER_ENUMERATE_SERVICE, &result);
    // The refusal has to be seen first: if the manager opened without a session, the second open
    // would say nothing about the session's effect.
    ASSERT_EQ(result, ERROR_ACCESS_DENIED);

    ASSERT_EQ(m_sys.net->WNetAddConnection2A(ipcResource(server), "", "", CONNECT_INTERACTIVE), 0u);
    const ScHandle manager = openManager(server, SC_MANAGER_ENUMERATE_SERVICE, &result);
    EXPECT_EQ(result, 0u);
    std::vector<EnumServiceStatus> services;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    // With a buffer of 0 bytes ERROR_MORE_DATA is the good answer: it shows that the manager lets
    // this handle list and that there are services to list.
    EXPECT_EQ(m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, 0, services, needed, resume),
              ERROR_MORE_DATA);
    // The manager is closed while the session it was opened through still exists. close() also
    // takes the handle out of m_opened; otherwise TearDown would close it a second time and fail.
    close(manager);
    EXPECT_EQ(m_sys.net->WNetCancelConnection2A("\\\\" + server + "\\ipc$", CONNECT_UPDATE_PROFILE, false), 0u);
}

// ---- Listing ----

struct ListingCase {
    const char* name;
    std::uint32_t filter;
};

class ListingTest : public ConformanceTest, public testing::WithParamInterface<ListingCase> {
protected:
    std::size_t expectedCount() const
    {
        // SERVICE_ACTIVE covers every service that is not stopped, pending ones included; the
        // other case of the table lists all states and so expects the full count.
        return GetParam().filter == SERVICE_ACTIVE ? world().activeServiceCount : world().serviceCount;
    }
};

TEST_P(ListingTest, ProbeThenOneFetchGetsEveryMatchingService)
{
    const ScHandle manager = openManager(world().server, SC_MANAGER_ENUMERATE_SERVICE);
    std::vector<EnumServiceStatus> services;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    // The probe offers no room, so it must fail with ERROR_MORE_DATA, list nothing and put the
    // bytes required into needed.
    ASSERT_EQ(m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, GetParam().filter, 0, services, needed, resume),
              ERROR_MORE_DATA);
    EXPECT_TRUE(services.empty());
    ASSERT_GT(needed, 0u);

    // The size the probe asked for is enough for all of them, from resume handle 0.
    resume = 0;
    ASSERT_EQ(
        m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, GetParam().filter, needed, services, needed, resume),
        0u);
    // This is fatal because a wrong count would make the checks of the single entries below
    // misleading.
    ASSERT_EQ(services.size(), expectedCount());
    bool runningListed = false;
    bool stoppedListed = false;
    for (const EnumServiceStatus& s : services) {
        EXPECT_FALSE(s.serviceName.empty());
        EXPECT_FALSE(s.displayName.empty());
        if (GetParam().filter == SERVICE_ACTIVE) {
            // The check is "not stopped" rather than "running", because a service in a pending
            // state also counts as active.
            EXPECT_NE(s.status.currentState, SERVICE_STOPPED) << s.serviceName;
        }
        // Both names are folded to upper case, so a target may list a service in another spelling
        // than the world gives.
        if (upper(s.serviceName) == upper(world().runningService)) {
            runningListed = true;
            EXPECT_EQ(s.status.currentState, SERVICE_RUNNING);
        }
        if (upper(s.serviceName) == upper(world().stoppedService)) {
            stoppedListed = true;
            EXPECT_EQ(s.status.currentState, SERVICE_STOPPED);
        }
    }
    // The flags catch a service that is absent from the list, which the loop alone would pass over
    // without any failure.
    EXPECT_TRUE(runningListed);
    // The stopped service must appear under the All filter and must be left out under Active, so
    // the filter is checked in both directions.
    EXPECT_EQ(stoppedListed, GetParam().filter != SERVICE_ACTIVE);
}

INSTANTIATE_TEST_SUITE_P(Filters, ListingTest,
                         testing::Values(ListingCase{"All", SERVICE_STATE_ALL}, ListingCase{"Active", SERVICE_ACTIVE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConformanceTest, ListingBufferTooSmallAsksForMore)
{
    const ScHandle manager = openManager(world().server, SC_MANAGER_ENUMERATE_SERVICE);
    std::vector<EnumServiceStatus> services;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    ASSERT_EQ(m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, 0, services, needed, resume),
              ERROR_MORE_DATA);
    std::uint32_t more = 0;
    resume = 0;
    // Half the required size cannot hold the whole list. The call may return some entries, but
    // fewer than all, and must report in more how many bytes the rest needs.
    EXPECT_EQ(
        m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, needed / 2, services, more, resume),
        ERROR_MORE_DATA);
    EXPECT_LT(services.size(), world().serviceCount);
    EXPECT_GT(more, 0u);
}

TEST_F(ConformanceTest, ListingWithNoMatchingServiceSucceedsEmpty)
{
    const ScHandle manager = openManager(world().allRunningServer, SC_MANAGER_ENUMERATE_SERVICE);
    // The list starts with one entry and needed with 99, so the checks below pass only if the call
    // itself clears both.
    std::vector<EnumServiceStatus> services(1);
    std::uint32_t needed = 99;
    std::uint32_t resume = 0;
    // No service of this computer is stopped, so an empty buffer is large enough: the answer is
    // success, not the ERROR_MORE_DATA of the other probes.
    EXPECT_EQ(m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_INACTIVE, 0, services, needed, resume),
              0u);
    EXPECT_TRUE(services.empty());
    EXPECT_EQ(needed, 0u);
}

TEST_F(ConformanceTest, ListingNeedsTheEnumerateRight)
{
    // SC_MANAGER_CONNECT opens the manager but does not include the right to enumerate, so the
    // open succeeds and the listing is what must be refused.
    const ScHandle manager = openManager(world().server, SC_MANAGER_CONNECT);
    std::vector<EnumServiceStatus> services;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    EXPECT_EQ(m_sys.scm->EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, 0, services, needed, resume),
              ERROR_ACCESS_DENIED);
}

// ---- Details ----

TEST_F(ConformanceTest, OpenServiceOfMissingServiceFails)
{
    const ScHandle manager = openManager(world().server, SC_MANAGER_CONNECT);
    ScHandle service = 0;
    // OpenServiceA is called directly because the openService helper expects success. The handle
    // must stay 0, so there is nothing to close.
    EXPECT_EQ(m_sys.scm->OpenServiceA(manager, world().missingService, GENERIC_READ, service),
              ERROR_SERVICE_DOES_NOT_EXIST);
    EXPECT_EQ(service, 0u);
}

TEST_F(ConformanceTest, ServiceNamesIgnoreLetterCase)
{
    // A world name that is already in lower case would make this the same as an ordinary open, so
    // the binding should give one with capitals.
    const ScHandle service = serverService(lower(world().runningService), GENERIC_READ);
    EXPECT_EQ(stateOf(service), SERVICE_RUNNING);
}

TEST_F(ConformanceTest, StatusOfARunningService)
{
    const ScHandle service = serverService(world().runningService, GENERIC_READ);
    ServiceStatus status;
    ASSERT_EQ(m_sys.scm->QueryServiceStatus(service, status), 0u);
    EXPECT_EQ(status.currentState, SERVICE_RUNNING);
    // The type is a set of bits and SERVICE_WIN32 covers both services with their own process and
    // those that share one, so either bit is enough.
    EXPECT_NE(status.serviceType & SERVICE_WIN32, 0u);
    // The stop tests rely on this bit: a service that does not accept the stop control could not
    // be stopped by them.
    EXPECT_NE(status.controlsAccepted & SERVICE_ACCEPT_STOP, 0u);
}

TEST_F(ConformanceTest, ConfigurationProbeThenFetch)
{
    const ScHandle service = serverService(world().runningService, GENERIC_READ);
    platform::QueryServiceConfig config;
    std::uint32_t needed = 0;
    // A configuration probe fails with ERROR_INSUFFICIENT_BUFFER, not with the ERROR_MORE_DATA
    // that the listings use.
    ASSERT_EQ(m_sys.scm->QueryServiceConfigA(service, 0, config, needed), ERROR_INSUFFICIENT_BUFFER);
    // The size must exceed the fixed record, because the texts it points to are stored in the same
    // buffer behind it.
    ASSERT_GT(needed, QUERY_SERVICE_CONFIG_SIZE);
    std::uint32_t again = 0;
    ASSERT_EQ(m_sys.scm->QueryServiceConfigA(service, needed, config, again), 0u);
    // SERVICE_DISABLED is 4, the highest of the start types 0 to 4, so one comparison covers the
    // whole range.
    EXPECT_LE(config.startType, SERVICE_DISABLED);
    EXPECT_FALSE(config.binaryPathName.empty());
    EXPECT_FALSE(config.displayName.empty());
    // Every text of the record is counted with its NUL.
    EXPECT_GE(needed, QUERY_SERVICE_CONFIG_SIZE + config.binaryPathName.size() + 1 + config.serviceStartName.size() +
                          1 + config.displayName.size() + 1);
}

// ---- Start and stop ----

TEST_F(ConformanceTest, StartingARunningServiceFails)
{
    EXPECT_EQ(m_sys.scm->StartServiceA(serverService(world().runningService)), ERROR_SERVICE_ALREADY_RUNNING);
}

TEST_F(ConformanceTest, StartedServiceComesToRunning)
{
    const ScHandle service = serverService(world().stoppedService);
    // The service must be stopped at first, otherwise the start would be refused and the wait
    // below would prove nothing.
    ASSERT_EQ(stateOf(service), SERVICE_STOPPED);
    ASSERT_EQ(m_sys.scm->StartServiceA(service), 0u);
    const std::uint32_t first = stateOf(service);
    // Both states are right for the first look: the start returns before the service is up, but a
    // quick service may already be running.
    EXPECT_TRUE(first == SERVICE_START_PENDING || first == SERVICE_RUNNING) << first;
    EXPECT_EQ(waitForState(service, SERVICE_RUNNING), SERVICE_RUNNING);
    // A second start is refused only now that the service is known to run, so the code does not
    // depend on how long the start was pending.
    EXPECT_EQ(m_sys.scm->StartServiceA(service), ERROR_SERVICE_ALREADY_RUNNING);
}

TEST_F(ConformanceTest, ReadHandleMayQueryButNotStartOrStop)
{
    const ScHandle running = serverService(world().runningService, GENERIC_READ);
    const ScHandle stopped = serverService(world().stoppedService, GENERIC_READ);
    ServiceStatus status;
    // Each refused call is aimed at a service in the state where it would otherwise work, a start
    // of the stopped one and a stop of the running one, so only the lacking right can explain the
    // refusal.
    EXPECT_EQ(m_sys.scm->StartServiceA(stopped), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_sys.scm->ControlService(running, SERVICE_CONTROL_STOP, status), ERROR_ACCESS_DENIED);
    // The states are read again through the same handles, which shows that reading is allowed and
    // that the refused calls changed nothing.
    EXPECT_EQ(stateOf(running), SERVICE_RUNNING);
    EXPECT_EQ(stateOf(stopped), SERVICE_STOPPED);
}

TEST_F(ConformanceTest, StopWithRunningDependentsStopsNothing)
{
    const ScHandle service = serverService(world().blockedService);
    ServiceStatus status;
    EXPECT_EQ(m_sys.scm->ControlService(service, SERVICE_CONTROL_STOP, status), ERROR_DEPENDENT_SERVICES_RUNNING);
    // Two seconds pass before the states are read, so that a stop begun in spite of the error
    // would have time to show.
    m_target->advanceMs(2000);
    EXPECT_EQ(stateOf(service), SERVICE_RUNNING);
    for (const std::string& name : world().blockedServiceDependents) {
        // The dependents must still run as well: a refused stop may not take down any part of the
        // chain.
        EXPECT_EQ(stateOf(serverService(name, GENERIC_READ)), SERVICE_RUNNING) << name;
    }
}

TEST_F(ConformanceTest, StopIsPendingThenStopped)
{
    const ScHandle service = serverService(world().runningService);
    ServiceStatus status;
    ASSERT_EQ(m_sys.scm->ControlService(service, SERVICE_CONTROL_STOP, status), 0u);
    // The status comes back from the stop call itself, so the pending state is seen even if the
    // service stops before the next query.
    EXPECT_EQ(status.currentState, SERVICE_STOP_PENDING);
    // While a stop is pending the service takes no further control. This needs the world's running
    // service to stay pending for a while, or the code would be ERROR_SERVICE_NOT_ACTIVE.
    EXPECT_EQ(m_sys.scm->ControlService(service, SERVICE_CONTROL_STOP, status), ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    EXPECT_EQ(waitForState(service, SERVICE_STOPPED), SERVICE_STOPPED);
    EXPECT_EQ(m_sys.scm->ControlService(service, SERVICE_CONTROL_STOP, status), ERROR_SERVICE_NOT_ACTIVE);
    // The call fails for a stopped service but still fills in the status, which must show the
    // state at that moment and not the pending one from the first call.
    EXPECT_EQ(status.currentState, SERVICE_STOPPED);
}

// Its time counts from the start at the earliest, and a late look (a busy machine) only finds it stopped
// later: from the start to the first look that finds it stopped takes its time at least.
TEST_F(ConformanceTest, SelfStoppingServiceStopsAfterItsTime)
{
    const ScHandle service = serverService(world().selfStoppingService);
    // The clock is read before the start, so the time measured can only be longer than the time
    // the service ran, never shorter.
    const std::int64_t started = m_sys.clock->monotonicMs();
    ASSERT_EQ(m_sys.scm->StartServiceA(service), 0u);
    // The service has to be seen running first; a start that failed and fell back to stopped would
    // otherwise look like a service that stopped by itself.
    ASSERT_EQ(waitForState(service, SERVICE_RUNNING), SERVICE_RUNNING);
    // The wait allows the service's own time plus the usual bound: for 5 seconds that is 5000 +
    // WaitBoundMs milliseconds, looked at in steps of 100.
    EXPECT_EQ(waitForState(service, SERVICE_STOPPED, world().selfStopSeconds * 1000 + WaitBoundMs), SERVICE_STOPPED);
    EXPECT_GE(m_sys.clock->monotonicMs() - started, world().selfStopSeconds * 1000) << "it stopped before its time";
}

// ---- Dependents ----

// A service with dependents asks for room and then lists them; one without lists none at once, so a listing
// that never lists any fails here.
TEST_F(ConformanceTest, DependentsProbeThenFetch)
{
    const ScHandle service = serverService(world().blockedService);
    std::vector<EnumServiceStatus> dependents;
    std::uint32_t needed = 0;
    ASSERT_EQ(m_sys.scm->EnumDependentServicesA(service, SERVICE_ACTIVE, 0, dependents, needed), ERROR_MORE_DATA);
    EXPECT_TRUE(dependents.empty());
    ASSERT_GT(needed, 0u);
    // The size from the probe is passed back as the buffer size, and must be enough for all
    // dependents in one call.
    ASSERT_EQ(m_sys.scm->EnumDependentServicesA(service, SERVICE_ACTIVE, needed, dependents, needed), 0u);
    std::vector<std::string> names;
    for (const EnumServiceStatus& d : dependents)
        names.push_back(d.serviceName);
    // Comparing the vectors checks the order as well as the names, because the order in which
    // dependents are listed is part of what the world promises.
    EXPECT_EQ(names, world().blockedServiceDependents);

    const ScHandle alone = serverService(world().runningService);
    // One old entry is put in so that the check for an empty list passes only if the call clears
    // it.
    dependents.assign(1, EnumServiceStatus{});
    EXPECT_EQ(m_sys.scm->EnumDependentServicesA(alone, SERVICE_ACTIVE, 0, dependents, needed), 0u);
    EXPECT_TRUE(dependents.empty());
}

// ---- Handles ----

TEST_F(ConformanceTest, HandlesAreCountedAndServiceOutlivesItsManager)
{
    // The count is compared with its value at the start, not with 0, and is skipped when the
    // target cannot tell it.
    const std::optional<std::size_t> before = m_target->openHandleCount();
    ScHandle manager = 0;
    ScHandle service = 0;
    // Both handles are opened directly and not through the helpers, because the test closes them
    // itself and TearDown must not close them again.
    ASSERT_EQ(m_sys.scm->OpenSCManagerA(world().server, SC_MANAGER_CONNECT, manager), 0u);
    ASSERT_EQ(m_sys.scm->OpenServiceA(manager, world().runningService, GENERIC_READ, service), 0u);
    EXPECT_NE(manager, service);
    if (before) {
        // The manager and the service each count as one handle, hence 2 more than before.
        EXPECT_EQ(*m_target->openHandleCount(), *before + 2);
    }

    EXPECT_EQ(m_sys.scm->CloseServiceHandle(manager), 0u);
    // The query after the manager's close shows that a service handle stands by itself; code may
    // close the manager as soon as the service is open.
    EXPECT_EQ(stateOf(service), SERVICE_RUNNING);
    EXPECT_EQ(m_sys.scm->CloseServiceHandle(service), 0u);
    if (before) {
        EXPECT_EQ(*m_target->openHandleCount(), *before);
    }
}

TEST_F(ConformanceTest, WrongKindOfHandleIsInvalid)
{
    // Both handles are opened with full rights, so that a refusal below can only come from the
    // kind of the handle and not from a lacking right.
    const ScHandle manager = openManager(world().server, SC_MANAGER_ALL_ACCESS);
    const ScHandle service = openService(manager, world().runningService, SERVICE_ALL_ACCESS);
    std::vector<EnumServiceStatus> list;
    std::uint32_t needed = 0;
    std::uint32_t resume = 0;
    ServiceStatus status;
    ScHandle other = 0;
    // The service handle stands where a manager is needed; the query and the start below make the
    // opposite exchange.
    EXPECT_EQ(m_sys.scm->EnumServicesStatusA(service, SERVICE_WIN32, SERVICE_STATE_ALL, 0, list, needed, resume),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_sys.scm->OpenServiceA(service, world().runningService, GENERIC_READ, other), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_sys.scm->QueryServiceStatus(manager, status), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_sys.scm->StartServiceA(manager), ERROR_INVALID_HANDLE);
    // 0 is the value the helpers return for a failed open, so closing it must give an error and
    // not pass as a success.
    EXPECT_EQ(m_sys.scm->CloseServiceHandle(0), ERROR_INVALID_HANDLE);
}

} // namespace
} // namespace wl::test
