// The simulated network's own sizes and times, on the conformance suite's network: 36 bytes a record,
// what a partial fetch leaves, the exact size of a configuration, two seconds of pending, host entries
// without a sockets start.

#include "SimTestNetworks.h"
#include "TestClock.h"
#include "platform/sim/SimulatedPlatform.h"

#include <gtest/gtest.h>

namespace wl::test {
namespace {

using namespace win32;
using platform::EnumServiceStatus;
using platform::ScHandle;
using platform::ServiceStatus;

// Checks exact byte counts and exact milliseconds against one fresh simulated network per test.
// SetUp opens a manager handle on SRV-APP01, the helpers open services or query through it, and
// TearDown closes what was collected. Time moves only when a test advances the clock, so a state
// can be read one millisecond before a change and again right on it.
class SimArithmeticTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs. The handle is
        // therefore recorded only after the open has succeeded.
        ASSERT_EQ(m_platform.scm().OpenSCManagerA("SRV-APP01", SC_MANAGER_ALL_ACCESS, m_manager), 0u);
        m_handles.push_back(m_manager);
    }

    void TearDown() override
    {
        // Handles are closed in the order they were opened, the manager first, so service handles
        // must still close cleanly after their manager's handle has gone.
        for (ScHandle h : m_handles)
            EXPECT_EQ(m_platform.scm().CloseServiceHandle(h), 0u);
    }

    // The caller must not close the returned handle, because TearDown does and expects that close
    // to succeed.
    ScHandle open(const std::string& name)
    {
        ScHandle h = 0;
        EXPECT_EQ(m_platform.scm().OpenServiceA(m_manager, name, SERVICE_ALL_ACCESS, h), 0u);
        m_handles.push_back(h);
        return h;
    }

    std::uint32_t state(ScHandle service)
    {
        ServiceStatus status;
        EXPECT_EQ(m_platform.scm().QueryServiceStatus(service, status), 0u);
        return status.currentState;
    }

    std::uint32_t list(std::uint32_t filter, std::uint32_t bufSize, std::vector<EnumServiceStatus>& services,
                       std::uint32_t& needed)
    {
        // Resume starts at 0 on every call, so each listing begins with the first service and the
        // sizes asked for never depend on an earlier call.
        std::uint32_t resume = 0;
        return m_platform.scm().EnumServicesStatusA(m_manager, SERVICE_WIN32, filter, bufSize, services, needed, resume);
    }

    // Declared before the platform that is built on it, so the clock is constructed first and
    // destroyed last.
    TestClock m_clock;
    platform::SimulatedPlatform m_platform{conformanceNetwork(), m_clock};
    ScHandle m_manager = 0;
    std::vector<ScHandle> m_handles;
};

TEST_F(SimArithmeticTest, ProbeAsksForThirtySixBytesARecord)
{
    std::vector<EnumServiceStatus> services;
    std::uint32_t needed = 0;
    // With no room at all the call still reports the full size: 7 services take 7 * 36 = 252
    // bytes, and the 5 active ones 180.
    EXPECT_EQ(list(SERVICE_STATE_ALL, 0, services, needed), ERROR_MORE_DATA);
    EXPECT_EQ(needed, 7 * ENUM_SERVICE_STATUS_SIZE);
    EXPECT_EQ(list(SERVICE_ACTIVE, 0, services, needed), ERROR_MORE_DATA);
    EXPECT_EQ(needed, 5 * ENUM_SERVICE_STATUS_SIZE);

    std::vector<EnumServiceStatus> dependents;
    // Two active services depend on RpcSs, so the probe asks for 72 bytes.
    EXPECT_EQ(m_platform.scm().EnumDependentServicesA(open("RpcSs"), SERVICE_ACTIVE, 0, dependents, needed),
              ERROR_MORE_DATA);
    EXPECT_EQ(needed, 2 * ENUM_SERVICE_STATUS_SIZE);
}

TEST_F(SimArithmeticTest, PartialFetchReturnsWholeRecordsAndAsksForTheRest)
{
    std::vector<EnumServiceStatus> services;
    std::uint32_t needed = 0;
    // 3 * 36 - 1 = 107 bytes hold two whole records, and the 35 bytes left over are not used for
    // part of a third. The size asked for covers the 7 - 2 = 5 services still to come, not the
    // whole list.
    EXPECT_EQ(list(SERVICE_STATE_ALL, 3 * ENUM_SERVICE_STATUS_SIZE - 1, services, needed), ERROR_MORE_DATA);
    EXPECT_EQ(services.size(), 2u);
    EXPECT_EQ(needed, 5 * ENUM_SERVICE_STATUS_SIZE);
}

TEST_F(SimArithmeticTest, ConfigurationNeedsExactlyWhatTheProbeSaid)
{
    platform::QueryServiceConfig config;
    std::uint32_t needed = 0;
    const ScHandle indexer = open("Indexer");
    ASSERT_EQ(m_platform.scm().QueryServiceConfigA(indexer, 0, config, needed), ERROR_INSUFFICIENT_BUFFER);
    std::uint32_t again = 0;
    // One byte less than the probe's answer must fail and ask for the same size again, while
    // exactly that size must do. Together they show that the probe neither understates nor
    // overstates.
    EXPECT_EQ(m_platform.scm().QueryServiceConfigA(indexer, needed - 1, config, again), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(again, needed);
    EXPECT_EQ(m_platform.scm().QueryServiceConfigA(indexer, needed, config, again), 0u);
}

TEST_F(SimArithmeticTest, StartAndStopArePendingForTwoSeconds)
{
    const ScHandle reporter = open("Reporter");
    ASSERT_EQ(m_platform.scm().StartServiceA(reporter), 0u);
    // The change falls on the 2000th millisecond after the call: still pending at 1999, settled at
    // 2000. The stop below is timed from its own control call in the same way.
    m_clock.advance(1999);
    EXPECT_EQ(state(reporter), SERVICE_START_PENDING);
    m_clock.advance(1);
    EXPECT_EQ(state(reporter), SERVICE_RUNNING);

    ServiceStatus status;
    ASSERT_EQ(m_platform.scm().ControlService(reporter, SERVICE_CONTROL_STOP, status), 0u);
    m_clock.advance(1999);
    EXPECT_EQ(state(reporter), SERVICE_STOP_PENDING);
    m_clock.advance(1);
    EXPECT_EQ(state(reporter), SERVICE_STOPPED);
}

TEST_F(SimArithmeticTest, HostEntriesNeedNoSocketsStart)
{
    std::array<std::uint8_t, 4> address{};
    // No WSAStartup comes before these lookups. The name is resolved from the network's
    // description and the dotted text is read as an address, with the bytes in the order they are
    // written.
    ASSERT_TRUE(m_platform.icmp().gethostbyname("SRV-APP01", address));
    EXPECT_EQ(address, (std::array<std::uint8_t, 4>{10, 1, 0, 11}));
    ASSERT_TRUE(m_platform.icmp().gethostbyname("192.0.2.45", address));
    EXPECT_EQ(address, (std::array<std::uint8_t, 4>{192, 0, 2, 45}));
    EXPECT_EQ(m_platform.icmp().winsockStartups(), 0u);
}

} // namespace
} // namespace wl::test
