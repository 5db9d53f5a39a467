// The built-in network: sound data, and every road of the program reachable in it.

#include "platform/sim/DemoNetwork.h"
#include "TestClock.h"
#include "platform/sim/SimNames.h"
#include "platform/sim/SimulatedPlatform.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace wl::test {
namespace {

using namespace win32;
using platform::ScHandle;

// Names are compared in upper case, so two that differ only in case count as duplicates.
TEST(DemoNetworkTest, EveryDependencyNamesAServiceOfItsComputerAndNamesAreUnique)
{
    const platform::NetworkDescription n = platform::demoNetwork("WS-042");
    std::set<std::string> computers;
    for (const auto& c : n.computers) {
        EXPECT_TRUE(computers.insert(platform::SimNames::upper(c.name)).second) << c.name;
        std::set<std::string> services;
        for (const auto& s : c.services)
            EXPECT_TRUE(services.insert(platform::SimNames::upper(s.name)).second) << c.name << " " << s.name;
        // A second pass, because a service may depend on one listed after it; the set of names has
        // to be complete before dependencies are looked up.
        for (const auto& s : c.services) {
            for (const auto& d : s.dependsOn)
                EXPECT_TRUE(services.count(platform::SimNames::upper(d))) << c.name << " " << s.name << " -> " << d;
        }
    }
}

// One host name and the local computer name expected from it. The first field only labels the case
// in the test's name.
struct LocalNameCase {
    const char* name;
    const char* host;
    const char* local;
};

class DemoLocalNameTest : public testing::TestWithParam<LocalNameCase> {};

TEST_P(DemoLocalNameTest, LocalComputerIsListedOnceAndReceivesMessages)
{
    const platform::NetworkDescription n = platform::demoNetwork(GetParam().host);
    EXPECT_EQ(n.localComputer, GetParam().local);
    // Counting, rather than finding, catches a local computer added beside a server that already
    // has its name.
    const auto named = std::count_if(n.computers.begin(), n.computers.end(),
                                     [&](const auto& c) { return c.name == GetParam().local; });
    EXPECT_EQ(named, 1);
    EXPECT_NE(std::find(n.messengerNames.begin(), n.messengerNames.end(), GetParam().local), n.messengerNames.end());
}

// An empty host name falls back to WARDSTATION. SRV-FILE01 is already a server of the network, so
// there the existing entry has to serve as the local computer. The labels are separate from the
// host names because GoogleTest does not accept a hyphen in a test name.
INSTANTIATE_TEST_SUITE_P(Hosts, DemoLocalNameTest,
                         testing::Values(LocalNameCase{"HostName", "WS-042", "WS-042"},
                                         LocalNameCase{"NoHostName", "", "WARDSTATION"},
                                         LocalNameCase{"HostNamedLikeAServer", "SRV-FILE01", "SRV-FILE01"}),
                         [](const auto& info) { return std::string(info.param.name); });

class DemoRoadsTest : public testing::Test {
protected:
    // Returns the Win32 error code of the attempt, 0 for success. A handle that was opened is
    // closed at once, so the tests can expect an open handle count of 0 afterwards.
    std::uint32_t openManager(const std::string& machine)
    {
        ScHandle h = 0;
        const std::uint32_t r = m_sim.scm().OpenSCManagerA(machine, SC_MANAGER_ALL_ACCESS, h);
        if (r == 0)
            m_sim.scm().CloseServiceHandle(h);
        return r;
    }

    // Runs f with an all-access handle to the service.
    template <typename F> void withService(const std::string& machine, const std::string& name, F f)
    {
        ScHandle manager = 0;
        ScHandle service = 0;
        // ASSERT_EQ needs a function returning void, which is why results leave through f's
        // captures. A failed assertion returns from this helper only: f is not run and the calling
        // test goes on.
        ASSERT_EQ(m_sim.scm().OpenSCManagerA(machine, SC_MANAGER_ALL_ACCESS, manager), 0u);
        ASSERT_EQ(m_sim.scm().OpenServiceA(manager, name, SERVICE_ALL_ACCESS, service), 0u);
        f(service);
        m_sim.scm().CloseServiceHandle(service);
        m_sim.scm().CloseServiceHandle(manager);
    }

    // If the service cannot be opened, the failure is recorded and the state of a default
    // ServiceStatus is returned.
    std::uint32_t state(const std::string& machine, const std::string& name)
    {
        platform::ServiceStatus status;
        withService(machine, name, [&](ScHandle s) { m_sim.scm().QueryServiceStatus(s, status); });
        return status.currentState;
    }

    // Declared before m_sim, which is constructed with it and must not outlive it.
    TestClock m_clock;
    platform::SimulatedPlatform m_sim{platform::demoNetwork("WS-042"), m_clock};
};

TEST_F(DemoRoadsTest, ServersAnswerAsDesigned)
{
    EXPECT_EQ(openManager(""), 0u);
    EXPECT_EQ(openManager("SRV-FILE01"), 0u);
    EXPECT_EQ(openManager("SRV-WEB02"), RPC_S_SERVER_UNAVAILABLE);
    EXPECT_EQ(openManager("NAS-STORE01"), RPC_S_SERVER_UNAVAILABLE);
    // The same computer is tried before and after a connection: access is denied first, then
    // granted once the connection to its ipc$ share exists.
    EXPECT_EQ(openManager("SRV-DB01"), ERROR_ACCESS_DENIED);
    platform::NetResource r;
    // With the escapes resolved, this is \\SRV-DB01\ipc$.
    r.remoteName = "\\\\SRV-DB01\\ipc$";
    ASSERT_EQ(m_sim.net().WNetAddConnection2A(r, "", "", CONNECT_INTERACTIVE), 0u);
    EXPECT_EQ(openManager("SRV-DB01"), 0u);
    EXPECT_EQ(m_sim.openHandleCount(), 0u);
}

TEST_F(DemoRoadsTest, StoppedDisabledBlockedAndSelfStoppingServices)
{
    EXPECT_EQ(state("SRV-FILE01", "Dfs"), SERVICE_STOPPED);
    // A disabled service refuses to start with its own error code, which differs from that of a
    // failed start.
    withService("WS-042", "Alerter",
                [&](ScHandle s) { EXPECT_EQ(m_sim.scm().StartServiceA(s), ERROR_SERVICE_DISABLED); });
    withService("SRV-FILE01", "LanmanServer", [&](ScHandle s) {
        platform::ServiceStatus status;
        // The stop is refused because a service depending on this one is running; the test does
        // not stop the dependents first.
        EXPECT_EQ(m_sim.scm().ControlService(s, SERVICE_CONTROL_STOP, status), ERROR_DEPENDENT_SERVICES_RUNNING);
    });
    EXPECT_EQ(state("SRV-MAIL01", "MSExchangeMTA"), SERVICE_RUNNING);
    // No event loop runs here. Moving the clock is enough, and the next status query must already
    // see that the service has stopped itself.
    m_clock.advance(240'000);
    EXPECT_EQ(state("SRV-MAIL01", "MSExchangeMTA"), SERVICE_STOPPED);
    EXPECT_EQ(m_sim.openHandleCount(), 0u);
}

TEST_F(DemoRoadsTest, LocalComputerAnswersPingsAndMessagesAndMail)
{
    std::array<std::uint8_t, 4> address{};
    ASSERT_TRUE(m_sim.icmp().gethostbyname("WS-042", address));
    const platform::IcmpHandle h = m_sim.icmp().IcmpCreateFile();
    platform::IcmpEchoReply reply;
    std::uint32_t destination = 0;
    // Copying the four bytes keeps them in network order, as the echo call expects, whatever the
    // byte order of the machine.
    std::memcpy(&destination, address.data(), 4);
    // The return value is the number of replies, so 1 means the computer answered.
    EXPECT_EQ(m_sim.icmp().IcmpSendEcho(h, destination, "HelloServer", reply, 278, 500), 1u);
    EXPECT_TRUE(m_sim.icmp().IcmpCloseHandle(h));
    EXPECT_EQ(m_sim.messenger().NetMessageBufferSend(u"", u"ADMIN", u"", {}, 0), 0u);
    platform::AutomationError error;
    auto session = m_sim.mapi().CreateSession(error);
    // An assertion that ends the test, since the next line uses the session.
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->Logon("Operations", false));
}

} // namespace
} // namespace wl::test
