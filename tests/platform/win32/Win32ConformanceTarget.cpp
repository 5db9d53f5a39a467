// Binds the conformance suite to the Win32 implementation on this computer, against its own service control
// manager and the test services. What needs another computer, and what Wine does not do, is skipped by name
// with its reason.

#include "../conformance/ConformanceTarget.h"
#include "TestServices.h"
#include "platform/win32/Win32Services.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <map>

namespace wl::test {

namespace {

// Wine's ntdll.dll exports wine_get_version and that of Windows does not, so finding the export
// tells the two apart. The result picks the list of skipped tests.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string computerName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
    // On success size holds the length without the terminating zero, so the string takes exactly
    // the name.
    return std::string(name, size);
}

// The first IPv4 address of a name, found through getaddrinfo rather than the calls under test.
std::string addressOf(const std::string& name)
{
    WSADATA data{};
    // getaddrinfo fails unless Winsock has been started. Starts are counted per process, so this
    // one and its WSACleanup leave a start made elsewhere in force.
    WSAStartup(MAKEWORD(2, 2), &data);
    addrinfo hints{};
    // Limits the answer to IPv4, which the cast to sockaddr_in below relies on. A name that does
    // not resolve gives an empty string.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    std::string text;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0 && found) {
        char buffer[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer);
        text = buffer;
        freeaddrinfo(found);
    }
    WSACleanup();
    return text;
}

// The number of Win32 services in the state, counted through EnumServicesStatusExA rather than the
// call under test.
std::size_t countServices(DWORD state)
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE);
    if (!manager)
        return 0;
    DWORD needed = 0;
    DWORD count = 0;
    DWORD resume = 0;
    // Called without a buffer to learn the size: the call fails, but sets needed to the bytes the
    // records take.
    EnumServicesStatusExA(manager, SC_ENUM_PROCESS_INFO, SERVICE_WIN32, state, nullptr, 0, &needed, &count, &resume,
                          nullptr);
    // The 1024 bytes on top leave room for services registered between the two calls.
    std::vector<BYTE> buffer(needed + 1024);
    // Back to zero, so that the second call lists from the first service and not from where the
    // sizing call stopped.
    resume = 0;
    count = 0;
    EnumServicesStatusExA(manager, SC_ENUM_PROCESS_INFO, SERVICE_WIN32, state, buffer.data(),
                          static_cast<DWORD>(buffer.size()), &needed, &count, &resume, nullptr);
    CloseServiceHandle(manager);
    return count;
}

// Maps a test's full name, with the instantiation before the suite and the parameter's name after
// the test, to the reason it is skipped. Both maps are built at the first call, whatever wine
// says, and live until the program ends, so the returned reference stays good.
const std::map<std::string, std::string>& skips(bool wine)
{
    const std::string second = "needs a second computer";
    const std::string wineAnyName = "Wine opens the local service control manager for any machine name";
    const std::string wineSessions = "Wine answers 1222 (no network) to every WNetAddConnection2A";
    const std::string wineMessenger = "Wine aborts in NetMessageBufferSend";
    const std::string wineMapi = "Wine cannot create the MAPI.Session object (it is reported as 429)";
    const std::string loopbackOnly = "the tests' network has loopback only: no known host that does not answer";
    static const std::map<std::string, std::string> local = {
        {"Machines/OpenManagerTest.AnswersByTheComputersState/UnreachableServer", second},
        {"Machines/OpenManagerTest.AnswersByTheComputersState/UnknownServer", second},
        {"Machines/OpenManagerTest.AnswersByTheComputersState/ServerWithoutSession", second},
        {"ConformanceTest.SessionOpensARefusingManager", second},
        {"ConformanceTest.ListingWithNoMatchingServiceSucceedsEmpty", "needs a computer all of whose services run"},
        {"Targets/PingTableTest.StatusOfTheEcho/UnreachableByName", loopbackOnly},
        {"Targets/PingTableTest.StatusOfTheEcho/UnreachableByAddress", loopbackOnly},
        {"Remotes/SessionTest.AddConnectionResult/Server", second},
        {"Remotes/SessionTest.AddConnectionResult/ShareNameInUpperCase", second},
        {"Remotes/SessionTest.AddConnectionResult/Unreachable", second},
        {"Remotes/SessionTest.AddConnectionResult/NoSuchShare", second},
        {"ConformanceTest.CancelOnlyDropsAnOpenSession", second},
        {"Recipients/NetSendTest.ResultByRecipient/KnownName", "needs a messenger service and a name it delivers to"},
        {"Recipients/NetSendTest.ResultByRecipient/UnknownName", "needs a messenger service"},
        {"MapiTest.UnknownProfileFailsLogon", "needs a MAPI mail system with known profiles"},
        {"MapiTest.SendBeforeLogonFails", "needs a MAPI mail system"},
        {"MapiTest.BlankRecipientDoesNotResolve", "needs a MAPI mail system with known profiles"},
        {"MapiTest.SentMessageReachesTheOutbox", "needs a MAPI mail system with known profiles"},
    };
    // Starts from the reasons that hold on Windows too; assigning by name then replaces a reason
    // or adds a test. Server, for example, changes from the second computer to Wine's 1222, while
    // Unknown is added here and has no entry in the Windows list.
    static const std::map<std::string, std::string> underWine = [&] {
        std::map<std::string, std::string> m = local;
        // The world has no second computer, so the unreachable one and the one that asks for a session stay
        // skipped for that; only the unknown name meets Wine's own gap.
        m["Machines/OpenManagerTest.AnswersByTheComputersState/UnknownServer"] = wineAnyName;
        for (const char* name : {"Server", "ShareNameInUpperCase", "Unreachable", "Unknown", "NoSuchShare"})
            m[std::string("Remotes/SessionTest.AddConnectionResult/") + name] = wineSessions;
        m["ConformanceTest.CancelOnlyDropsAnOpenSession"] = wineSessions;
        m["ConformanceTest.StopWithRunningDependentsStopsNothing"] = "Wine stops a service with running dependents";
        m["ConformanceTest.DependentsProbeThenFetch"] = "Wine's EnumDependentServicesA is a stub that lists none";
        m["ConformanceTest.ListingBufferTooSmallAsksForMore"] =
            "Wine answers 122, not 234, to a listing buffer too small for every record";
        // EmptyName is skipped under Wine alone; the other two had a reason already, which this
        // replaces.
        for (const char* name : {"KnownName", "UnknownName", "EmptyName"})
            m[std::string("Recipients/NetSendTest.ResultByRecipient/") + name] = wineMessenger;
        for (const char* name : {"UnknownProfileFailsLogon", "SendBeforeLogonFails", "BlankRecipientDoesNotResolve",
                                 "SentMessageReachesTheOutbox"})
            m[std::string("MapiTest.") + name] = wineMapi;
        return m;
    }();
    return wine ? underWine : local;
}

// What the suite is to expect of this computer, which is also the server it talks to. The counts
// are a snapshot, so the test services must be installed and reset before this runs.
ConformanceWorld localWorld()
{
    ConformanceWorld w;
    w.localComputer = computerName();
    w.server = w.localComputer;
    w.serverAddress = addressOf(w.localComputer);
    w.unknownServer = "WDL-NOWHERE";
    w.outsideAddress = "127.0.0.1";
    w.serviceCount = countServices(SERVICE_STATE_ALL);
    // SERVICE_ACTIVE takes in paused and pending services as well as running ones.
    w.activeServiceCount = countServices(SERVICE_ACTIVE);
    w.runningService = RunningTestService;
    w.stoppedService = StoppedTestService;
    w.blockedService = BlockedTestService;
    w.blockedServiceDependents = {"WdlTestDependentB", "WdlTestDependentA"};
    w.selfStoppingService = SelfStoppingTestService;
    w.selfStopSeconds = SelfStopSeconds;
    w.missingService = "WdlNoSuchService";
    return w;
}

class Win32ConformanceTarget final : public ConformanceTarget {
public:
    Win32ConformanceTarget()
    {
        // Must come before localWorld, which counts the active services: the reset waits until the
        // test services are in their starting states. A failure is recorded with EXPECT_TRUE
        // because gtest's ASSERT macros return from the function in a way a constructor does not
        // allow.
        const std::string reset = resetTestServices();
        EXPECT_TRUE(reset.empty()) << reset;
        m_world = localWorld();
    }

    // Each call fills a new record from the one m_services, which lives as long as the target.
    platform::SystemServices services() override
    {
        platform::SystemServices s;
        m_services.fill(s);
        return s;
    }
    const ConformanceWorld& world() const override { return m_world; }
    // No clock is faked here, so the time really passes: outlasting the service that stops itself
    // costs the test run those seconds.
    void advanceMs(std::int64_t ms) override { Sleep(static_cast<DWORD>(ms)); }

    // The name must match a key of the list exactly; std::nullopt means there is no reason to skip
    // the test.
    std::optional<std::string> skipReason(const std::string& test) const override
    {
        const auto& list = skips(underWine());
        const auto it = list.find(test);
        if (it == list.end())
            return std::nullopt;
        return it->second;
    }

private:
    platform::Win32SystemServices m_services;
    ConformanceWorld m_world;
};

// Creates the test services before the first test and deletes them after the last.
class TestServicesEnvironment final : public testing::Environment {
public:
    // A fatal failure here makes gtest run none of the tests; TearDown is still called.
    void SetUp() override
    {
        const std::string installed = installTestServices(testServiceProgram());
        ASSERT_TRUE(installed.empty()) << installed;
    }
    void TearDown() override { removeTestServices(); }
};

// Registered while statics are initialised, ahead of the test run. gtest owns the environment and
// deletes it; the variable is there to make the call happen.
const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new TestServicesEnvironment);

} // namespace

// Stands outside the unnamed namespace so that other source files can link to it. Making a target
// resets the test services, so what one test did to them does not reach the next target.
std::unique_ptr<ConformanceTarget> makeConformanceTarget()
{
    return std::make_unique<Win32ConformanceTarget>();
}

} // namespace wl::test
