/*
 * Tests the words a ping leaves behind, first as a plain function of a status number, then through
 * Form1's pingserver. The second part runs against a simulated network: the fixture puts the
 * simulated services into a test platform, builds the form, pings, and reads the outcome from
 * globals().console.lastpingresult. Because that outcome is shared global state, several tests
 * plant a success first and check that a later failure replaces it. FaultyEcho stands in where a
 * step must fail in a way the simulated network is not used for, and a last test pings the
 * loopback address through the machine's own ICMP.
 */
#include "common/Globals.h"
#include "console/Form1.h"
#include "console/Module4.h"
#include "platform/Win32Types.h"
#ifdef _WIN32
#include "platform/win32/Win32Services.h"
#else
#include "platform/linux/LinuxIcmpEcho.h"
#endif
#include "platform/scripted/TestPlatform.h"
#include "platform/sim/SimulatedPlatform.h"

#include <gtest/gtest.h>
#include <memory>

namespace wl {
namespace {

using platform::ComputerDescription;
using platform::NetworkDescription;

// ---- PingResult wording -------------------------------------------------------------------------------------

struct StatusCase {
    std::int32_t status;
    const char* result;
};

// Needs no form, network or globals: PingStatusText is called as a static function of the number
// alone.
class PingStatusTextTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PingStatusTextTest, WordsTheStatus)
{
    EXPECT_EQ(Module4::PingStatusText(GetParam().status), QString::fromLatin1(GetParam().result));
}

// The number itself leads each text, so a code without wording of its own can still be told apart:
// 11024 gives "11024   [ unknown  msg returned ]". The double blank in that text is part of what
// is compared.
const StatusCase kStatusCases[] = {
    {-1, "-1   [ inet_addr: bad IP format ]"},
    {0, "0   [ ip success ]"},
    {500, "500   [ ping timeout ]"},
    {11001, "11001   [ ip buf too_small ]"},
    {11002, "11002   [ ip dest net unreachable ]"},
    {11003, "11003   [ ip dest host unreachable ]"},
    {11004, "11004   [ ip dest prot unreachable ]"},
    {11005, "11005   [ ip dest port unreachable ]"},
    {11006, "11006   [ ip no resources ]"},
    {11007, "11007   [ ip bad option ]"},
    {11008, "11008   [ ip hw_error ]"},
    {11009, "11009   [ ip packet too_big ]"},
    {11010, "11010   [ ip req timed out ]"},
    {11011, "11011   [ ip bad req ]"},
    {11012, "11012   [ ip bad route ]"},
    {11013, "11013   [ ip ttl expired transit ]"},
    {11014, "11014   [ ip ttl expired reassem ]"},
    {11015, "11015   [ ip param_problem ]"},
    {11016, "11016   [ ip source quench ]"},
    {11017, "11017   [ ip option too_big ]"},
    {11018, "11018   [ ip bad destination ]"},
    {11019, "11019   [ ip addr deleted ]"},
    {11020, "11020   [ ip spec mtu change ]"},
    {11021, "11021   [ ip mtu_change ]"},
    {11022, "11022   [ ip unload ]"},
    {11023, "11023   [ ip addr added ]"},
    {11050, "11050   [ ip general failure ]"},
    {11255, "11255   [ ip pending ]"},
    // Codes between and beside those of the table.
    {-2, "-2   [ unknown  msg returned ]"},
    {1, "1   [ unknown  msg returned ]"},
    {501, "501   [ unknown  msg returned ]"},
    {11000, "11000   [ unknown  msg returned ]"},
    {11024, "11024   [ unknown  msg returned ]"},
    {11049, "11049   [ unknown  msg returned ]"},
    {11256, "11256   [ unknown  msg returned ]"},
};

INSTANTIATE_TEST_SUITE_P(Table, PingStatusTextTest, ::testing::ValuesIn(kStatusCases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) {
                             const std::int32_t s = info.param.status;
                             // A gtest parameter name may not hold a minus sign, so -1 becomes
                             // "minus1" while 1 becomes "code1"; the two prefixes keep such pairs
                             // unique.
                             return s < 0 ? "minus" + std::to_string(-s) : "code" + std::to_string(s);
                         });

TEST(FormatIPv4AddressTest, WritesEachByteUnsigned)
{
    EXPECT_EQ(Module4::FormatIPv4Address({0, 0, 0, 0}), "0.0.0.0");
    EXPECT_EQ(Module4::FormatIPv4Address({10, 20, 0, 11}), "10.20.0.11");
    // 255 and 128 would come out negative if the bytes were read as signed, while 127 is the
    // largest value that looks the same either way.
    EXPECT_EQ(Module4::FormatIPv4Address({255, 128, 127, 1}), "255.128.127.1");
}

// ---- Pinging through the platform ---------------------------------------------------------------------------

ComputerDescription host(const char* name, const char* address, bool reachable = true)
{
    ComputerDescription c;
    c.name = name;
    c.address = address;
    c.reachable = reachable;
    return c;
}

NetworkDescription pingNetwork()
{
    NetworkDescription n;
    n.localComputer = "WARDSTATION";
    // The computers vary two things independently, address and reachability, so the table below
    // can show that an empty address alone does not make a ping fail.
    n.computers = {host("WARDSTATION", "10.0.0.5"), host("SRV-FILE01", "10.20.0.11"),
                   host("SRV-DOWN", "10.20.0.99", false), host("SRV-NOADDRESS", ""),
                   host("SRV-DOWN-NOADDRESS", "", false)};
    return n;
}

// An echo service whose steps fail as a test asks.
class FaultyEcho final : public platform::IIcmpEcho {
public:
    bool cleanupFails = false;
    // Goes up in IcmpCreateFile and down in IcmpCloseHandle; 0 after a ping means the handle was
    // given back, and a negative count would mean it was closed too often.
    int openHandles = 0;

    int WSAStartup(std::uint16_t) override { return 0; }
    int WSACleanup() override { return cleanupFails ? -1 : 0; }
    bool gethostbyname(const std::string&, std::array<std::uint8_t, 4>& first) override
    {
        first = {10, 9, 8, 7};
        return true;
    }
    std::uint32_t inet_addr(const std::string& text) override
    {
        // The first byte of the address sits lowest in the number: 10 is 0x0A, 9 is 0x09, 8 is
        // 0x08 and 7 is 0x07, which gives 0x0708090A.
        return text == "10.9.8.7" ? 0x0708090Au : win32::INADDR_NONE_VALUE;
    }
    platform::IcmpHandle IcmpCreateFile() override
    {
        ++openHandles;
        return 7;
    }
    // Leaves the reply record as it found it.
    std::uint32_t IcmpSendEcho(platform::IcmpHandle, std::uint32_t, const std::string&, platform::IcmpEchoReply&,
                               std::uint32_t, std::uint32_t) override
    {
        // Zero replies together with an untouched record means the caller can learn of the failure
        // only from what it put into the record beforehand or from this return value.
        return 0;
    }
    bool IcmpCloseHandle(platform::IcmpHandle) override
    {
        --openHandles;
        return true;
    }
};

class PingServerTest : public ::testing::Test {
protected:
    explicit PingServerTest(platform::IIcmpEcho* fallback = nullptr) : m_sim(pingNetwork(), m_tp.clock(), fallback)
    {
        // Clears what an earlier test in the same process left in the globals, before the form is
        // built on them.
        resetGlobals();
        platform::SystemServices services;
        m_sim.fill(services);
        // The simulated services are in place before Form1 is constructed, so nothing the form
        // does while being built can reach other ones.
        m_tp.setSystem(services);
        m_form = std::make_unique<Form1>();
    }
    // The body runs before the members are destroyed, so the globals are reset while the form
    // still exists.
    ~PingServerTest() override { resetGlobals(); }

    // Pings and returns the text left in the globals. It also checks after every ping, failed ones
    // included, that no ICMP handle stays open and that socket start-ups and clean-ups balance.
    QString ping(const QString& name)
    {
        m_form->pingserver(name);
        EXPECT_EQ(m_sim.openHandleCount(), 0u) << "after pinging " << name.toStdString();
        EXPECT_EQ(m_sim.icmp().winsockStartups(), 0u) << "after pinging " << name.toStdString();
        return globals().console.lastpingresult;
    }

    // The order of these members matters: m_sim is built with m_tp's clock, and the form goes
    // first on destruction, while the platform and network still exist.
    platform::TestPlatform m_tp;
    platform::SimulatedPlatform m_sim;
    std::unique_ptr<Form1> m_form;
};

struct PingCase {
    const char* label;
    const char* name;
    const char* result;
};

// PingServerTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class PingServerTableTest : public PingServerTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingServerTableTest, LeavesThePingResult)
{
    EXPECT_EQ(ping(QString::fromLatin1(GetParam().name)), QString::fromLatin1(GetParam().result));
}

const PingCase kPingCases[] = {
    {"LocalComputer", "WARDSTATION", "0   [ ip success ]"},
    {"NameInOtherCase", "srv-file01", "0   [ ip success ]"},
    {"DottedAddressOfAComputer", "10.20.0.11", "0   [ ip success ]"},
    {"UnknownName", "NOSUCHHOST", "-1   [ inet_addr: bad IP format ]"},
    // Without an address in the file the computer has one of the network's own: reachable alone decides.
    {"ComputerWithoutAddress", "SRV-NOADDRESS", "0   [ ip success ]"},
    {"UnreachableComputerWithoutAddress", "SRV-DOWN-NOADDRESS", "11010   [ ip req timed out ]"},
    {"EmptyName", "", "-1   [ inet_addr: bad IP format ]"},
    {"UnreachableComputer", "SRV-DOWN", "11010   [ ip req timed out ]"},
    {"AddressOutsideWithNoOneAnswering", "192.0.2.1", "11010   [ ip req timed out ]"},
};

INSTANTIATE_TEST_SUITE_P(Network, PingServerTableTest, ::testing::ValuesIn(kPingCases),
                         [](const ::testing::TestParamInfo<PingCase>& info) { return std::string(info.param.label); });

TEST_F(PingServerTest, ResultReplacesThePreviousOne)
{
    // The text starts with its code, so a first character of '0' is enough to tell success from
    // 11010.
    EXPECT_TRUE(ping("SRV-FILE01").startsWith(u'0'));
    EXPECT_FALSE(ping("SRV-DOWN").startsWith(u'0'));
    EXPECT_TRUE(ping("SRV-FILE01").startsWith(u'0'));
}

// A ping that cannot be sent is a general failure, never the previous server's success.
TEST_F(PingServerTest, EchoThatCannotBeSentIsAGeneralFailure)
{
    const QString failure = "11050   [ ip general failure ]";

    // A fresh success before each fault makes a stale result visible: if the failing ping left the
    // global alone, the comparison would see "0   [ ip success ]".
    ASSERT_TRUE(ping("SRV-FILE01").startsWith(u'0'));
    m_sim.setWinsockFails(true);
    EXPECT_EQ(ping("SRV-FILE01"), failure) << "sockets layer not started";
    // Taken back before the next fault is set, so that the second half fails at the ICMP handle
    // and not already at the sockets layer.
    m_sim.setWinsockFails(false);

    ASSERT_TRUE(ping("SRV-FILE01").startsWith(u'0'));
    m_sim.setIcmpCreateFails(true);
    EXPECT_EQ(ping("SRV-FILE01"), failure) << "no ICMP handle";
    m_sim.setIcmpCreateFails(false);
    EXPECT_TRUE(m_tp.msg().boxes().empty());
}

TEST_F(PingServerTest, ReplyRecordLeftEmptyIsAGeneralFailure)
{
    FaultyEcho echo;
    platform::SystemServices services;
    services.icmp = &echo;
    m_tp.setSystem(services);
    // Planted by hand, so the expected failure text can come only from the ping below.
    globals().console.lastpingresult = "0   [ ip success ]";

    // Called directly and not through ping(), whose balance checks look at m_sim, while this ping
    // runs on the local echo.
    m_form->pingserver("ANYHOST");

    EXPECT_EQ(globals().console.lastpingresult, "11050   [ ip general failure ]");
    EXPECT_EQ(echo.openHandles, 0);
}

TEST_F(PingServerTest, FailedCleanupIsReportedAfterTheResultIsSet)
{
    FaultyEcho echo;
    echo.cleanupFails = true;
    platform::SystemServices services;
    services.icmp = &echo;
    m_tp.setSystem(services);
    QString resultWhileShown;
    // The callback runs while the box is showing and copies the global at that moment, which
    // proves that the result is stored before the user is told of the failed clean-up.
    m_tp.msg().expect("Windows Sockets error occurred in Cleanup.", platform::mb::OK,
                      [&] { resultWhileShown = globals().console.lastpingresult; });

    m_form->pingserver("ANYHOST");

    ASSERT_EQ(m_tp.msg().boxes().size(), 1u);
    EXPECT_EQ(m_tp.msg().boxes()[0].style, platform::mb::Exclamation);
    EXPECT_EQ(m_tp.msg().boxes()[0].title, "Wardline");
    EXPECT_EQ(resultWhileShown, "11050   [ ip general failure ]");
}

// Names outside the simulated network reach the machine's own ICMP: here only the loopback address.
class LoopbackPingTest : public PingServerTest {
protected:
    // The base constructor runs before m_real is constructed, so nothing may call through this
    // pointer until the whole fixture is built.
    LoopbackPingTest() : PingServerTest(&m_real) {}
#ifdef _WIN32
    platform::Win32IcmpEcho m_real;
#else
    platform::LinuxIcmpEcho m_real;
#endif
};

TEST_F(LoopbackPingTest, LoopbackAnswersForReal)
{
    const QString result = ping("127.0.0.1");
    // A general failure is what a ping gives when no ICMP handle can be had, which depends on the
    // rights of the user running the tests; any other text must be the success.
    if (result.startsWith("11050"))
        GTEST_SKIP() << "no ICMP socket available to this user";
    EXPECT_EQ(result, "0   [ ip success ]");
}

} // namespace
} // namespace wl
