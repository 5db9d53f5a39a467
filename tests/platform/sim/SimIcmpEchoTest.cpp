// The simulated ICMP service: what goes to the fallback and what never does, the failure hooks, the
// handle and socket accounting and the strict address parser.

#include "FakeIcmpEcho.h"
#include "SimTestNetworks.h"
#include "TestClock.h"
#include "platform/sim/Ipv4Text.h"
#include "platform/sim/SimulatedPlatform.h"

#include <gtest/gtest.h>
#include <set>

namespace wl::test {
namespace {

using namespace win32;
using platform::IcmpEchoReply;
using platform::IcmpHandle;
using platform::INVALID_ICMP_HANDLE;

// Turns dotted text into the form IcmpSendEcho takes. The text must be a valid address, since the
// parse result is dereferenced unchecked. The tests use it to aim echoes at the network's own
// computers or at outside addresses, then read the fake fallback's counters to see which side
// handled them. The same counters show that handles and socket starts are given back.
std::uint32_t addressOf(const char* text)
{
    return platform::Ipv4Text::toNetworkOrder(*platform::Ipv4Text::parse(text));
}

class SimIcmpTest : public testing::Test {
protected:
    // m_icmp refers into m_platform, so it is declared after it and must not outlive it.
    SimIcmpTest() : m_platform(network(), m_clock, &m_fallback), m_icmp(m_platform.icmp()) {}

    static platform::NetworkDescription network()
    {
        platform::NetworkDescription n = conformanceNetwork();
        n.computers.push_back(computer("NO-ADDRESS", ""));
        // An address of the network's own range that the file gives a computer is passed over.
        n.computers.push_back(computer("HOLDS-OWN-RANGE", "240.0.0.2"));
        platform::ComputerDescription down = computer("NO-ADDRESS-DOWN", "");
        down.reachable = false;
        n.computers.push_back(down);
        return n;
    }

    TestClock m_clock;
    FakeIcmpEcho m_fallback;
    platform::SimulatedPlatform m_platform;
    platform::SimIcmpEcho& m_icmp;
};

TEST_F(SimIcmpTest, NetworkNamesAndAddressesNeverReachTheFallback)
{
    std::array<std::uint8_t, 4> address{};
    // Three ways to resolve without the fallback: a listed name in another case, a dotted address,
    // and a computer that has only an assigned address.
    EXPECT_TRUE(m_icmp.gethostbyname("srv-app01", address));
    EXPECT_TRUE(m_icmp.gethostbyname("10.77.0.1", address));
    EXPECT_TRUE(m_icmp.gethostbyname("NO-ADDRESS", address));
    const IcmpHandle h = m_icmp.IcmpCreateFile();
    IcmpEchoReply reply;
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("10.1.0.11"), "x", reply, 278, 500), 1u);
    // This computer is in the network but does not answer. The failure is the sim's own result and
    // must not be retried through the fallback, which the send count of 0 below confirms.
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("10.1.0.41"), "x", reply, 278, 500), 0u);
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("240.0.0.1"), "x", reply, 278, 500), 1u);
    EXPECT_TRUE(m_icmp.IcmpCloseHandle(h));
    EXPECT_TRUE(m_fallback.lookups.empty());
    EXPECT_EQ(m_fallback.sends, 0);
}

TEST_F(SimIcmpTest, ComputersWithoutAnAddressResolveToOnesOfTheirOwnThatReachableAloneAnswers)
{
    struct Case {
        const char* name;
        platform::Ipv4Text::Bytes address;
        std::uint32_t replies;
        std::uint32_t status;
    };
    // The second row holds the address its description gives it, and the third shows that the
    // numbering skipped it. A computer that is down still resolves, but its echo gets no reply and
    // times out.
    const Case cases[] = {{"no-address", {240, 0, 0, 1}, 1, IP_SUCCESS},
                          {"HOLDS-OWN-RANGE", {240, 0, 0, 2}, 1, IP_SUCCESS},
                          {"NO-ADDRESS-DOWN", {240, 0, 0, 3}, 0, IP_REQ_TIMED_OUT}};
    ASSERT_EQ(m_icmp.WSAStartup(0x0101), 0);
    const IcmpHandle h = m_icmp.IcmpCreateFile();
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> address{};
        ASSERT_TRUE(m_icmp.gethostbyname(c.name, address)) << c.name;
        EXPECT_EQ(address, c.address) << c.name;
        IcmpEchoReply reply;
        // Sends to the address just resolved, so the lookup and the echo have to agree on which
        // computer owns it.
        EXPECT_EQ(m_icmp.IcmpSendEcho(h, platform::Ipv4Text::toNetworkOrder(address), "HelloServer", reply, 278, 500),
                  c.replies)
            << c.name;
        EXPECT_EQ(reply.status, c.status) << c.name;
    }
    EXPECT_TRUE(m_icmp.IcmpCloseHandle(h));
    EXPECT_EQ(m_icmp.WSACleanup(), 0);
    EXPECT_TRUE(m_fallback.lookups.empty());
    EXPECT_EQ(m_fallback.sends, 0) << "an echo to an address of the network's own is never sent out";
}

TEST_F(SimIcmpTest, OutsideNamesAndAddressesGoToTheFallback)
{
    std::array<std::uint8_t, 4> address{};
    // Works before any WSAStartup, for outside names as well.
    EXPECT_TRUE(m_icmp.gethostbyname("localhost", address));
    EXPECT_EQ(address, FakeIcmpEcho::LOOPBACK);
    EXPECT_FALSE(m_icmp.gethostbyname("elsewhere", address));
    // The name that could not be resolved is listed too, so the fallback was asked and the failure
    // is its answer.
    EXPECT_EQ(m_fallback.lookups, (std::set<std::string>{"localhost", "elsewhere"}));

    // A start is passed on to the fallback, whose count rises along with the sim's.
    ASSERT_EQ(m_icmp.WSAStartup(0x0101), 0);
    EXPECT_EQ(m_fallback.startups, 1);
    const IcmpHandle h = m_icmp.IcmpCreateFile();
    EXPECT_TRUE(m_fallback.open.empty()) << "the fallback's handle is opened at the first outside echo";
    IcmpEchoReply reply;
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("127.0.0.1"), "HelloServer", reply, 278, 500), 1u);
    EXPECT_EQ(reply.status, IP_SUCCESS);
    // The fallback's timeout reaches the caller unchanged: no replies, and the status in the
    // record.
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("192.0.2.1"), "HelloServer", reply, 278, 500), 0u);
    EXPECT_EQ(reply.status, IP_REQ_TIMED_OUT);
    EXPECT_EQ(m_fallback.sends, 2);
    // Two outside echoes share one fallback handle, opened by the first of them.
    EXPECT_EQ(m_fallback.open.size(), 1u);
    EXPECT_TRUE(m_fallback.open.count(m_fallback.lastHandle));
    // Only the caller's handle is counted. The fallback's handle behind it does not show, so a
    // caller's accounts are the same with or without outside echoes.
    EXPECT_EQ(m_platform.openHandleCount(), 1u);

    // Closing the sim's handle closes the fallback's with it.
    EXPECT_TRUE(m_icmp.IcmpCloseHandle(h));
    EXPECT_TRUE(m_fallback.open.empty());
    EXPECT_EQ(m_icmp.WSACleanup(), 0);
    EXPECT_EQ(m_fallback.startups, 0);
    EXPECT_EQ(m_platform.openHandleCount(), 0u);
}

TEST_F(SimIcmpTest, WinsockStartAndCleanupPair)
{
    // A cleanup without a start is an error and must not push the count below zero.
    EXPECT_EQ(m_icmp.WSACleanup(), platform::SimIcmpEcho::SOCKET_ERROR_RESULT);
    m_platform.setWinsockFails(true);
    // A failed start counts for nothing and is not passed to the fallback, so it needs no cleanup.
    EXPECT_EQ(m_icmp.WSAStartup(0x0101), platform::SimIcmpEcho::WINSOCK_NOT_READY);
    EXPECT_EQ(m_icmp.winsockStartups(), 0u);
    EXPECT_EQ(m_fallback.startups, 0);
    m_platform.setWinsockFails(false);
    EXPECT_EQ(m_icmp.WSAStartup(0x0101), 0);
    EXPECT_EQ(m_icmp.WSAStartup(0x0101), 0);
    EXPECT_EQ(m_icmp.winsockStartups(), 2u);
    // Starts are counted: two starts take two cleanups, and the third fails like the one at the
    // top.
    EXPECT_EQ(m_icmp.WSACleanup(), 0);
    EXPECT_EQ(m_icmp.WSACleanup(), 0);
    EXPECT_EQ(m_icmp.WSACleanup(), platform::SimIcmpEcho::SOCKET_ERROR_RESULT);
    EXPECT_EQ(m_fallback.startups, 0);
}

TEST_F(SimIcmpTest, FailedCreateAndUnknownHandles)
{
    m_platform.setIcmpCreateFails(true);
    const IcmpHandle h = m_icmp.IcmpCreateFile();
    // A failed create hands out the invalid value and leaves the count of open handles at 0, so
    // there is nothing to close.
    EXPECT_EQ(h, INVALID_ICMP_HANDLE);
    EXPECT_EQ(m_platform.openHandleCount(), 0u);
    // The reply holds a failure either way, never the zeroed success.
    IcmpEchoReply reply;
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("10.1.0.11"), "HelloServer", reply, 278, 500), 0u);
    EXPECT_EQ(reply.status, IP_GENERAL_FAILURE);
    EXPECT_FALSE(m_icmp.IcmpCloseHandle(h));

    m_platform.setIcmpCreateFails(false);
    const IcmpHandle good = m_icmp.IcmpCreateFile();
    EXPECT_TRUE(m_icmp.IcmpCloseHandle(good));
    // A second close of the same handle fails, as the handle is unknown once it has been closed.
    EXPECT_FALSE(m_icmp.IcmpCloseHandle(good));
}

TEST_F(SimIcmpTest, ReplyBufferMustHoldTheRecordAndTheData)
{
    const IcmpHandle h = m_icmp.IcmpCreateFile();
    IcmpEchoReply reply;
    // "HelloServer" is 11 bytes, so a buffer of the record plus 10 is one byte short, and the
    // record plus 11 is just enough.
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("10.1.0.11"), "HelloServer", reply, ICMP_ECHO_REPLY_SIZE + 10, 500), 0u);
    EXPECT_EQ(reply.status, IP_BUF_TOO_SMALL);
    EXPECT_EQ(m_icmp.IcmpSendEcho(h, addressOf("10.1.0.11"), "HelloServer", reply, ICMP_ECHO_REPLY_SIZE + 11, 500), 1u);
    EXPECT_EQ(reply.status, IP_SUCCESS);
    EXPECT_TRUE(m_icmp.IcmpCloseHandle(h));
}

TEST(SimIcmpWithoutFallbackTest, NothingOutsideAnswers)
{
    TestClock clock;
    platform::SimulatedPlatform sim(conformanceNetwork(), clock);
    std::array<std::uint8_t, 4> address{};
    // The very name the fake fallback resolves in the tests above; with no fallback it is unknown.
    EXPECT_FALSE(sim.icmp().gethostbyname("localhost", address));
    // Starts, handles and cleanup work without a fallback. Only the outside echo differs: it gets
    // no reply and times out, rather than reporting a general failure.
    EXPECT_EQ(sim.icmp().WSAStartup(0x0101), 0);
    const IcmpHandle h = sim.icmp().IcmpCreateFile();
    IcmpEchoReply reply;
    EXPECT_EQ(sim.icmp().IcmpSendEcho(h, addressOf("127.0.0.1"), "HelloServer", reply, 278, 500), 0u);
    EXPECT_EQ(reply.status, IP_REQ_TIMED_OUT);
    EXPECT_TRUE(sim.icmp().IcmpCloseHandle(h));
    EXPECT_EQ(sim.icmp().WSACleanup(), 0);
}

// Texts that the Windows parser would take in other readings; this one takes four decimal parts only.
struct StrictAddressCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text;
    bool valid;
};

class StrictAddressTest : public testing::TestWithParam<StrictAddressCase> {};

TEST_P(StrictAddressTest, Parses)
{
    TestClock clock;
    // An empty network will do, since parsing text needs no computers.
    platform::SimulatedPlatform sim({}, clock);
    const std::uint32_t value = sim.icmp().inet_addr(GetParam().text);
    if (GetParam().valid) {
        // Both sides read the same text, so this shows that inet_addr and the parser agree, not
        // which value they settle on. The separate test of the leading zero checks the bytes.
        EXPECT_EQ(value, addressOf(GetParam().text));
    } else {
        EXPECT_EQ(value, INADDR_NONE_VALUE);
    }
}

// A part may have a leading zero but no more than three digits: "010" passes, "0001" does not.
// Blanks, empty parts and a trailing dot are refused rather than trimmed.
INSTANTIATE_TEST_SUITE_P(Texts, StrictAddressTest,
                         testing::Values(StrictAddressCase{"ThreeParts", "1.2.3", false},
                                         StrictAddressCase{"LeadingZeroIsDecimal", "010.2.3.4", true},
                                         StrictAddressCase{"FourDigitPart", "0001.2.3.4", false},
                                         StrictAddressCase{"TrailingBlank", "1.2.3.4 ", false},
                                         StrictAddressCase{"LeadingBlank", " 1.2.3.4", false},
                                         StrictAddressCase{"EmptyPart", "1..3.4", false},
                                         StrictAddressCase{"TrailingDot", "1.2.3.4.", false},
                                         StrictAddressCase{"Hex", "0x1.2.3.4", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ipv4TextTest, LeadingZeroValueIsDecimal)
{
    // Read as octal, 010 would be 8; here the first byte has to be 10.
    EXPECT_EQ(platform::Ipv4Text::parse("010.2.3.4"), (platform::Ipv4Text::Bytes{10, 2, 3, 4}));
}

} // namespace
} // namespace wl::test
