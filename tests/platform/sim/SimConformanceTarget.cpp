// Binds the conformance suite to the simulated network, driven by a test clock, with a fake ICMP fallback
// that answers the loopback address.

#include "../conformance/ConformanceTarget.h"
#include "FakeIcmpEcho.h"
#include "SimTestNetworks.h"
#include "TestClock.h"
#include "platform/sim/SimulatedPlatform.h"

#include <gtest/gtest.h>

namespace wl::test {

namespace {

// Gives the suite the names, addresses and counts it should find, which have to agree with
// conformanceNetwork(). A change to that network, such as an eighth service on SRV-APP01, needs
// the same change here. The target below hands these facts out together with the simulated
// services, and turns the sim's records of sent messages and mails into the suite's own types.
ConformanceWorld simWorld()
{
    ConformanceWorld w;
    w.localComputer = "WARDSTATION";
    w.server = "SRV-APP01";
    w.serverAddress = "10.1.0.11";
    w.sessionServer = "SRV-DB01";
    w.allRunningServer = "SRV-QUIET";
    w.unreachableServer = "SRV-GONE";
    w.unreachableAddress = "10.1.0.41";
    w.unknownServer = "SRV-NOWHERE";
    // Not a computer of the network, so an echo to it is answered by the fake fallback.
    w.outsideAddress = "127.0.0.1";
    w.serviceCount = 7;
    w.activeServiceCount = 5;
    w.runningService = "Indexer";
    w.stoppedService = "Reporter";
    w.blockedService = "RpcSs";
    w.blockedServiceDependents = {"AppAgent", "AppHost"};
    w.selfStoppingService = "Batch";
    w.selfStopSeconds = 30;
    w.missingService = "NoSuchService";
    w.messengerName = "OPERATOR";
    w.unknownMessengerName = "NOBODY";
    w.mapiProfile = "Operations";
    w.unknownMapiProfile = "Nobody's profile";
    return w;
}

class SimConformanceTarget final : public ConformanceTarget {
public:
    // The platform takes the clock and the fallback's address, so both must be declared ahead of
    // it: members are built in order of declaration, not in the order of this list.
    SimConformanceTarget() : m_platform(conformanceNetwork(), m_clock, &m_fallback), m_world(simWorld()) {}

    // The body runs before any member is destroyed, so the platform is still alive here. Handles
    // and socket starts must therefore have been released by the suite's own calls, not by the
    // platform's destruction.
    ~SimConformanceTarget() override
    {
        // The fallback's handles and sockets are released with the sim's own.
        EXPECT_TRUE(m_fallback.open.empty());
        EXPECT_EQ(m_fallback.startups, 0);
    }

    platform::SystemServices services() override
    {
        platform::SystemServices s;
        m_platform.fill(s);
        return s;
    }
    const ConformanceWorld& world() const override { return m_world; }
    std::optional<std::size_t> openHandleCount() override { return m_platform.openHandleCount(); }
    void advanceMs(std::int64_t ms) override { m_clock.advance(ms); }

    std::optional<std::vector<ObservedNetMessage>> sentNetMessages() override
    {
        // Copied field by field in the sim's order. When nothing was sent the result is an empty
        // list, not an empty optional.
        std::vector<ObservedNetMessage> out;
        for (const auto& m : m_platform.sentMessages())
            out.push_back({m.recipient, m.text});
        return out;
    }

    std::optional<std::vector<ObservedMail>> sentMails() override
    {
        std::vector<ObservedMail> out;
        for (const auto& m : m_platform.outbox())
            out.push_back({m.profile, m.subject, m.text, m.recipient});
        return out;
    }

private:
    TestClock m_clock;
    FakeIcmpEcho m_fallback;
    platform::SimulatedPlatform m_platform;
    ConformanceWorld m_world;
};

} // namespace

// Stands outside the unnamed namespace so that the suite can link to it, while the class stays
// private to this translation unit. Each call builds a new network with its own clock.
std::unique_ptr<ConformanceTarget> makeConformanceTarget()
{
    return std::make_unique<SimConformanceTarget>();
}

} // namespace wl::test
