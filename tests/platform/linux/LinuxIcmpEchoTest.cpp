/*
 * Sends real ICMP echoes to the loopback address and checks name lookup and address parsing, all
 * through Windows-shaped calls. The fixture opens one handle per test and closes it afterwards, so
 * the echo tests run only where the system grants such a socket. The other tests need no handle:
 * they resolve names into four octets and parse a table of address texts. Failed echoes are
 * checked by the reply count together with the reply status.
 */
#include "platform/linux/LinuxIcmpEcho.h"
#include "platform/Win32Types.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

// Must exceed win32::ICMP_ECHO_REPLY_SIZE by enough for the echoed bytes, since the bare structure
// size is refused below.
constexpr std::uint32_t ReplyBufferSize = 278;
const std::string EchoData = "HelloServer";

class LinuxIcmpEchoTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_handle = m_icmp.IcmpCreateFile();
        // Skipping here keeps the test body from running, but TearDown still runs, which is why it
        // checks the handle again.
        if (m_handle == INVALID_ICMP_HANDLE)
            GTEST_SKIP() << "no ICMP socket can be opened here";
    }
    void TearDown() override
    {
        if (m_handle != INVALID_ICMP_HANDLE)
            m_icmp.IcmpCloseHandle(m_handle);
    }

    LinuxIcmpEcho m_icmp;
    IcmpHandle m_handle = INVALID_ICMP_HANDLE;
};

TEST_F(LinuxIcmpEchoTest, LoopbackAnswersWithItsAddressAndTheData)
{
    IcmpEchoReply reply;
    const std::uint32_t loopback = ::inet_addr("127.0.0.1");
    const std::uint32_t replies = m_icmp.IcmpSendEcho(m_handle, loopback, EchoData, reply, ReplyBufferSize, 500);
    EXPECT_EQ(replies, 1u);
    EXPECT_EQ(reply.status, win32::IP_SUCCESS);
    EXPECT_EQ(reply.address, loopback);
    EXPECT_EQ(std::string(reply.data.begin(), reply.data.end()), EchoData);
    EXPECT_LT(reply.roundTripTime, 500u);

    // The handle serves more than one echo; each reply matches its own request.
    IcmpEchoReply second;
    EXPECT_EQ(m_icmp.IcmpSendEcho(m_handle, loopback, "again", second, ReplyBufferSize, 500), 1u);
    EXPECT_EQ(std::string(second.data.begin(), second.data.end()), "again");
}

TEST_F(LinuxIcmpEchoTest, UnusableHandleOrBufferNeverReportsSuccess)
{
    const std::uint32_t loopback = ::inet_addr("127.0.0.1");
    IcmpEchoReply reply;
    EXPECT_EQ(m_icmp.IcmpSendEcho(INVALID_ICMP_HANDLE, loopback, EchoData, reply, ReplyBufferSize, 500), 0u);
    EXPECT_EQ(reply.status, win32::IP_GENERAL_FAILURE);

    // The size covers the reply structure but none of the 11 bytes of EchoData, so the call
    // reports zero replies and gives the reason in the status.
    EXPECT_EQ(m_icmp.IcmpSendEcho(m_handle, loopback, EchoData, reply, win32::ICMP_ECHO_REPLY_SIZE, 500), 0u);
    EXPECT_EQ(reply.status, win32::IP_BUF_TOO_SMALL);

    IcmpHandle closed = m_icmp.IcmpCreateFile();
    ASSERT_TRUE(m_icmp.IcmpCloseHandle(closed));
    EXPECT_FALSE(m_icmp.IcmpCloseHandle(closed));
    EXPECT_EQ(m_icmp.IcmpSendEcho(closed, loopback, EchoData, reply, ReplyBufferSize, 500), 0u);
    EXPECT_NE(reply.status, win32::IP_SUCCESS);
}

TEST(LinuxIcmpEchoNames, ResolvesNamesAndDottedAddressesOnly)
{
    LinuxIcmpEcho icmp;
    EXPECT_EQ(icmp.WSAStartup(0x0101), 0);
    std::array<std::uint8_t, 4> address{};
    ASSERT_TRUE(icmp.gethostbyname("10.1.2.3", address));
    EXPECT_EQ(address, (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    ASSERT_TRUE(icmp.gethostbyname("localhost", address));
    EXPECT_EQ(address[0], 127);

    // Sentinel octets show that a failed lookup leaves the caller's address untouched.
    address = {9, 9, 9, 9};
    EXPECT_FALSE(icmp.gethostbyname("no-such-host.invalid", address));
    EXPECT_FALSE(icmp.gethostbyname("", address));
    EXPECT_EQ(address, (std::array<std::uint8_t, 4>{9, 9, 9, 9}));
    EXPECT_EQ(icmp.WSACleanup(), 0);
}

struct InetAddrCase {
    const char* name;
    std::string text;
    std::uint32_t hostOrder; // INADDR_NONE for no address

    friend void PrintTo(const InetAddrCase& c, std::ostream* os) { *os << c.name; }
};

class LinuxInetAddr : public testing::TestWithParam<InetAddrCase> {};

TEST_P(LinuxInetAddr, ParsesAsTheSocketsLibraryDoes)
{
    LinuxIcmpEcho icmp;
    const std::uint32_t expected =
        GetParam().hostOrder == win32::INADDR_NONE_VALUE ? win32::INADDR_NONE_VALUE : htonl(GetParam().hostOrder);
    EXPECT_EQ(icmp.inet_addr(GetParam().text), expected);
}

// In the short form the last number fills the remaining 24 bits, so 10.1 means 10.0.0.1. Broadcast
// cannot be told from failure, because its 32 set bits are INADDR_NONE itself. The length 17 is 9
// characters, the NUL and 7 more, which keeps the NUL inside the string.
INSTANTIATE_TEST_SUITE_P(Texts, LinuxInetAddr,
                         testing::Values(InetAddrCase{"Dotted", "192.168.1.20", 0xC0A80114u},
                                         InetAddrCase{"ShortForm", "10.1", 0x0A000001u},
                                         InetAddrCase{"Empty", "", win32::INADDR_NONE_VALUE},
                                         InetAddrCase{"Name", "server1", win32::INADDR_NONE_VALUE},
                                         InetAddrCase{"OctetTooLarge", "1.2.3.256", win32::INADDR_NONE_VALUE},
                                         InetAddrCase{"TooManyParts", "1.2.3.4.5", win32::INADDR_NONE_VALUE},
                                         InetAddrCase{"Broadcast", "255.255.255.255", win32::INADDR_NONE_VALUE},
                                         InetAddrCase{"CutAtNul", std::string("127.0.0.1\0garbage", 17), 0x7F000001u}),
                         [](const testing::TestParamInfo<InetAddrCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace wl::platform
