// Name resolution, ICMP echo and IPC$ sessions as the program's ping and session code uses them.

#include "ConformanceTest.h"

#include <cstring>

namespace wl::test {
namespace {

using namespace win32;
using platform::IcmpEchoReply;
using platform::IcmpHandle;

std::uint32_t networkOrder(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    const std::uint8_t bytes[4] = {a, b, c, d};
    std::uint32_t value = 0;
    // Copying the bytes avoids the alignment and aliasing trouble of reading the array through an
    // integer pointer.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::string dotted(const std::array<std::uint8_t, 4>& b)
{
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

// What one ping leaves for the test to check. The destination is kept so that the address in the
// reply can be compared with it.
struct Ping {
    std::uint32_t destination = 0;
    std::uint32_t replies = 0;
    IcmpEchoReply reply;
};

class PingTest : public ConformanceTest {
protected:
    // One ping as the program sends it: sockets started around it, the name resolved, one echo of
    // "HelloServer" into a 278-byte reply buffer with a 500 ms time-out.
    Ping ping(const std::string& name)
    {
        Ping p;
        // 0x0101 asks for Winsock 1.1. The checks in this method are EXPECT, not ASSERT:
        // GoogleTest's fatal checks need a void function, and going on after a failure also lets
        // the handle be closed and the sockets be cleaned up.
        EXPECT_EQ(m_sys.icmp->WSAStartup(0x0101), 0);
        std::array<std::uint8_t, 4> address{};
        EXPECT_TRUE(m_sys.icmp->gethostbyname(name, address)) << name;
        // The resolved bytes go through text and back, so gethostbyname and inet_addr must agree
        // on the order of the parts for the echo to reach the right computer.
        p.destination = m_sys.icmp->inet_addr(dotted(address));
        const IcmpHandle handle = m_sys.icmp->IcmpCreateFile();
        EXPECT_NE(handle, platform::INVALID_ICMP_HANDLE);
        p.replies = m_sys.icmp->IcmpSendEcho(handle, p.destination, "HelloServer", p.reply, 278, 500);
        // The handle is closed before WSACleanup ends the socket use. One left open would also
        // fail the count in TearDown, which includes ICMP handles.
        EXPECT_TRUE(m_sys.icmp->IcmpCloseHandle(handle));
        EXPECT_EQ(m_sys.icmp->WSACleanup(), 0);
        return p;
    }
};

struct PingCase {
    const char* name;
    std::string (*target)(const ConformanceWorld&);
    std::uint32_t status;
};

class PingTableTest : public PingTest, public testing::WithParamInterface<PingCase> {};

TEST_P(PingTableTest, StatusOfTheEcho)
{
    const Ping p = ping(GetParam().target(world()));
    // The status is read even when no reply came: a time-out shows as 0 replies with
    // IP_REQ_TIMED_OUT in the reply record.
    EXPECT_EQ(p.reply.status, GetParam().status);
    if (GetParam().status == IP_SUCCESS) {
        EXPECT_EQ(p.replies, 1u);
        EXPECT_EQ(p.reply.address, p.destination);
        // An echo returns its payload, so the data must match the 11 characters sent, with nothing
        // added from the larger reply buffer.
        EXPECT_EQ(std::string(p.reply.data.begin(), p.reply.data.end()), "HelloServer");
    } else {
        EXPECT_EQ(p.replies, 0u);
    }
}

// Every target here must resolve, because ping() expects a host entry before it sends. An
// unreachable computer therefore has a name or address and only fails to answer; a name that does
// not resolve has its own test below.
const PingCase pingCases[] = {
    {"ServerByName", [](const ConformanceWorld& w) { return w.server; }, IP_SUCCESS},
    {"ServerByAddress", [](const ConformanceWorld& w) { return w.serverAddress; }, IP_SUCCESS},
    {"LocalComputer", [](const ConformanceWorld& w) { return w.localComputer; }, IP_SUCCESS},
    {"UnreachableByName", [](const ConformanceWorld& w) { return w.unreachableServer; }, IP_REQ_TIMED_OUT},
    {"UnreachableByAddress", [](const ConformanceWorld& w) { return w.unreachableAddress; }, IP_REQ_TIMED_OUT},
    {"OutsideAddress", [](const ConformanceWorld& w) { return w.outsideAddress; }, IP_SUCCESS},
};

INSTANTIATE_TEST_SUITE_P(Targets, PingTableTest, testing::ValuesIn(pingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PingTest, DottedAddressIsItsOwnHostEntry)
{
    ASSERT_EQ(m_sys.icmp->WSAStartup(0x0101), 0);
    std::array<std::uint8_t, 4> address{};
    // This address needs no computer in the world: dotted text is turned into its own four bytes
    // without a lookup of a name.
    EXPECT_TRUE(m_sys.icmp->gethostbyname("192.0.2.45", address));
    EXPECT_EQ(address, (std::array<std::uint8_t, 4>{192, 0, 2, 45}));
    // The same array is reused, so the next check also shows that the second lookup replaced the
    // bytes of the first.
    EXPECT_TRUE(m_sys.icmp->gethostbyname(world().server, address));
    EXPECT_EQ(dotted(address), world().serverAddress);
    EXPECT_EQ(m_sys.icmp->WSACleanup(), 0);
}

TEST_F(PingTest, UnknownNameHasNoHostEntry)
{
    ASSERT_EQ(m_sys.icmp->WSAStartup(0x0101), 0);
    std::array<std::uint8_t, 4> address{};
    // Only the lookup is expected to fail; the sockets were started, so they must still be cleaned
    // up.
    EXPECT_FALSE(m_sys.icmp->gethostbyname(world().unknownServer, address));
    EXPECT_EQ(m_sys.icmp->WSACleanup(), 0);
}

struct AddressCase {
    const char* name;
    const char* text;
    std::uint32_t expected;
};

class InetAddrTest : public ConformanceTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(InetAddrTest, ParsesDottedText)
{
    EXPECT_EQ(m_sys.icmp->inet_addr(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, InetAddrTest,
                         testing::Values(AddressCase{"Plain", "10.20.0.11", networkOrder(10, 20, 0, 11)},
                                         AddressCase{"Extremes", "0.255.0.255", networkOrder(0, 255, 0, 255)},
                                         AddressCase{"Empty", "", INADDR_NONE_VALUE},
                                         AddressCase{"PartAbove255", "256.1.1.1", INADDR_NONE_VALUE},
                                         AddressCase{"Letters", "a.b.c.d", INADDR_NONE_VALUE},
                                         AddressCase{"FiveParts", "1.2.3.4.5", INADDR_NONE_VALUE},
                                         AddressCase{"TrailingLetters", "1.2.3.4x", INADDR_NONE_VALUE}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- IPC$ sessions ----

struct SessionCase {
    const char* name;
    std::string (*remote)(const ConformanceWorld&);
    std::uint32_t expected;
};

class SessionTest : public ConformanceTest, public testing::WithParamInterface<SessionCase> {};

TEST_P(SessionTest, AddConnectionResult)
{
    // ipcResource supplies the scope, type and usage; the remote name is then replaced whole,
    // because one case asks for a share other than IPC$.
    platform::NetResource resource = ipcResource("");
    resource.remoteName = GetParam().remote(world());
    EXPECT_EQ(m_sys.net->WNetAddConnection2A(resource, "", "", CONNECT_INTERACTIVE), GetParam().expected);
    // Only an added connection is cancelled, under the same spelling as it was added, so that the
    // test ends with no session open.
    if (GetParam().expected == 0) {
        EXPECT_EQ(m_sys.net->WNetCancelConnection2A(resource.remoteName, CONNECT_UPDATE_PROFILE, false), 0u);
    }
}

// The two failures must stay apart: a computer that cannot be found or reached gives
// ERROR_BAD_NETPATH, while a computer that answers but lacks the share gives ERROR_BAD_NET_NAME.
const SessionCase sessionCases[] = {
    {"Server", [](const ConformanceWorld& w) { return "\\\\" + w.server + "\\ipc$"; }, 0},
    {"ShareNameInUpperCase", [](const ConformanceWorld& w) { return "\\\\" + w.sessionServer + "\\IPC$"; }, 0},
    {"Unreachable", [](const ConformanceWorld& w) { return "\\\\" + w.unreachableServer + "\\ipc$"; },
     ERROR_BAD_NETPATH},
    {"Unknown", [](const ConformanceWorld& w) { return "\\\\" + w.unknownServer + "\\ipc$"; }, ERROR_BAD_NETPATH},
    {"NoSuchShare", [](const ConformanceWorld& w) { return "\\\\" + w.server + "\\nosuchshare"; }, ERROR_BAD_NET_NAME},
};

INSTANTIATE_TEST_SUITE_P(Remotes, SessionTest, testing::ValuesIn(sessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConformanceTest, CancelOnlyDropsAnOpenSession)
{
    const std::string remote = "\\\\" + world().server + "\\ipc$";
    // With no session open yet the cancel must fail; otherwise the success further down would
    // prove nothing about the session.
    EXPECT_EQ(m_sys.net->WNetCancelConnection2A(remote, CONNECT_UPDATE_PROFILE, false), ERROR_NOT_CONNECTED);
    ASSERT_EQ(m_sys.net->WNetAddConnection2A(ipcResource(world().server), "", "", CONNECT_INTERACTIVE), 0u);
    EXPECT_EQ(m_sys.net->WNetCancelConnection2A(remote, CONNECT_UPDATE_PROFILE, false), 0u);
    // The second cancel shows that the first one really dropped the session and did not just
    // report success.
    EXPECT_EQ(m_sys.net->WNetCancelConnection2A(remote, CONNECT_UPDATE_PROFILE, false), ERROR_NOT_CONNECTED);
}

} // namespace
} // namespace wl::test
