// The smaller services of the simulated platform: sessions, the browser, the messenger, the mail system,
// the system information and the services set it fills.

#include "SimTestNetworks.h"
#include "TestClock.h"
#include "platform/sim/SimulatedPlatform.h"

#include <gtest/gtest.h>

namespace wl::test {
namespace {

using namespace win32;
using platform::AutomationError;

// GoogleTest builds a new fixture object for each test, so sessions, logged messages, sent mail
// and forced results never carry over from one test to the next.
class SimServicesTest : public testing::Test {
protected:
    // Must stay declared before m_platform: the platform is built with this clock and hands out
    // its address through fill(), so the clock has to be built first and destroyed last.
    TestClock m_clock;
    platform::SimulatedPlatform m_platform{conformanceNetwork(), m_clock};
};

// ---- Sessions ----

struct RemoteNameCase {
    // Becomes the last part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique within the suite.
    const char* name;
    const char* remote;
    std::uint32_t expected;
};

class RemoteNameTest : public SimServicesTest, public testing::WithParamInterface<RemoteNameCase> {};

TEST_P(RemoteNameTest, AddConnection)
{
    platform::NetResource r;
    r.remoteName = GetParam().remote;
    EXPECT_EQ(m_platform.net().WNetAddConnection2A(r, "", "", CONNECT_INTERACTIVE), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Remotes, RemoteNameTest,
                         testing::Values(RemoteNameCase{"ByAddress", "\\\\10.1.0.11\\ipc$", 0},
                                         RemoteNameCase{"NoBackslashes", "SRV-APP01", ERROR_BAD_NET_NAME},
                                         RemoteNameCase{"OneBackslash", "\\SRV-APP01\\ipc$", ERROR_BAD_NET_NAME},
                                         RemoteNameCase{"NoServer", "\\\\\\ipc$", ERROR_BAD_NET_NAME},
                                         RemoteNameCase{"PathBelowServer", "\\\\SRV-APP01\\x\\ipc$",
                                                        ERROR_BAD_NET_NAME},
                                         RemoteNameCase{"Empty", "", ERROR_BAD_NET_NAME}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimServicesTest, SessionIsRecordedPerComputer)
{
    platform::NetResource r;
    r.remoteName = "\\\\srv-app01\\IPC$";
    EXPECT_FALSE(m_platform.hasSession("SRV-APP01"));
    ASSERT_EQ(m_platform.net().WNetAddConnection2A(r, "", "", CONNECT_INTERACTIVE), 0u);
    // Connecting again to the same computer succeeds too, and sessions are not counted: the single
    // cancel below ends what two connects set up.
    ASSERT_EQ(m_platform.net().WNetAddConnection2A(r, "", "", CONNECT_INTERACTIVE), 0u);
    EXPECT_TRUE(m_platform.hasSession("SRV-APP01"));
    EXPECT_FALSE(m_platform.hasSession("SRV-DB01"));
    EXPECT_EQ(m_platform.net().WNetCancelConnection2A("\\\\10.1.0.11\\ipc$", CONNECT_UPDATE_PROFILE, false), 0u);
    EXPECT_FALSE(m_platform.hasSession("srv-app01"));
    // A malformed name gives a different code here than when connecting: ERROR_NOT_CONNECTED, not
    // ERROR_BAD_NET_NAME.
    EXPECT_EQ(m_platform.net().WNetCancelConnection2A("garbage", 0, false), ERROR_NOT_CONNECTED);
}

TEST_F(SimServicesTest, BrowserListsComputersInFileOrder)
{
    // The list holds the local computer itself and also SRV-GONE, which the network marks as not
    // reachable, so being listed says nothing about being reachable.
    EXPECT_EQ(m_platform.browser().Computers(),
              (std::vector<std::string>{"WARDSTATION", "SRV-APP01", "SRV-DB01", "SRV-QUIET", "SRV-GONE"}));
}

// ---- Messenger ----

std::vector<std::uint8_t> utf16le(const std::u16string& text)
{
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        // Low byte first, whatever the byte order of the machine: U+20AC becomes AC 20. A
        // character outside the basic plane is two units here and so gives four bytes.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

struct DecodeCase {
    const char* name;
    std::u16string buffer;
    // Counted in bytes, not characters, and free to disagree with the real size of the buffer.
    std::uint32_t length;
    std::string expected;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, MessageText)
{
    EXPECT_EQ(platform::SimMessenger::decodeMessage(utf16le(GetParam().buffer), GetParam().length),
              GetParam().expected);
}

// Buffers with a NUL inside pass an explicit unit count, because a plain literal would end at the
// first NUL. CallersLength is 8 units of 2 bytes plus 1, so 17, and the odd byte is dropped. In
// the same way 7 bytes give 3 units, "Hel". A length past the end is cut to the buffer. A lone
// surrogate becomes U+FFFD, EF BF BD in UTF-8. The NonAscii literal is split after \xBC because
// the "be" that follows would be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Buffers, DecodeTest,
    testing::Values(
        // The net send's length: the text and the first byte of its NUL.
        DecodeCase{"CallersLength", std::u16string(u"Hi there\0", 9), 17, "Hi there"},
        DecodeCase{"StopsAtNul", std::u16string(u"Hi\0rest\0", 8), 16, "Hi"},
        DecodeCase{"OddLengthDropsTheHalfUnit", u"Hello", 7, "Hel"},
        DecodeCase{"LengthBeyondTheBuffer", u"Hi", 400, "Hi"}, DecodeCase{"ZeroLength", u"Hi", 0, ""},
        DecodeCase{"NonAscii", u"Dienst \u00FCberwacht \u20AC", 40,
                   "Dienst \xC3\xBC"
                   "berwacht \xE2\x82\xAC"},
        DecodeCase{"SurrogatePair", u"\U0001F4E0!", 6, "\xF0\x9F\x93\xA0!"},
        DecodeCase{"LoneSurrogate", std::u16string(1, char16_t(0xD800)) + u"x", 4, "\xEF\xBF\xBDx"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimServicesTest, MessengerNamesIgnoreCaseAndAreLogged)
{
    // Five letters and a NUL make 12 bytes; the sends pass 11, which is 5 * 2 + 1, the text and
    // half of its NUL.
    const auto buffer = utf16le(std::u16string(u"Alert\0", 6));
    EXPECT_EQ(m_platform.messenger().NetMessageBufferSend(u"", u"operator", u"", buffer, 11), 0u);
    // The recipient here counts its trailing NUL as a ninth unit. The log below shows the name
    // without it, and otherwise in the caller's spelling, not the registered one.
    EXPECT_EQ(m_platform.messenger().NetMessageBufferSend(u"", std::u16string(u"OPERATOR\0", 9), u"", buffer, 11), 0u);
    EXPECT_EQ(m_platform.sentMessages(),
              (std::vector<platform::SentNetMessage>{{"operator", "Alert"}, {"OPERATOR", "Alert"}}));
}

struct ForcedCase {
    const char* name;
    std::uint32_t code;
    const char16_t* recipient;
    // Whether the send should show up in sentMessages(): true only for the forced code 0.
    bool logged;
};

class ForcedResultTest : public SimServicesTest, public testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedResultTest, ReturnedAsIs)
{
    // The forced code replaces the recipient lookup. OPERATOR is a registered name and still fails
    // with a forced error, while NOBODY is not registered and still succeeds with a forced 0.
    m_platform.setMessengerResult(GetParam().code);
    const auto buffer = utf16le(std::u16string(u"Alert\0", 6));
    EXPECT_EQ(m_platform.messenger().NetMessageBufferSend(u"", GetParam().recipient, u"", buffer, 11), GetParam().code);
    EXPECT_EQ(m_platform.sentMessages().size(), GetParam().logged ? 1u : 0u);
    // An empty optional, not 0, turns forcing off, since 0 is itself a result that can be forced.
    // The lookup then applies again and rejects NOBODY.
    m_platform.setMessengerResult(std::nullopt);
    EXPECT_EQ(m_platform.messenger().NetMessageBufferSend(u"", u"NOBODY", u"", buffer, 11), NERR_NameNotFound);
}

INSTANTIATE_TEST_SUITE_P(Codes, ForcedResultTest,
                         testing::Values(ForcedCase{"AccessDenied", ERROR_ACCESS_DENIED, u"OPERATOR", false},
                                         ForcedCase{"NotSupported", ERROR_NOT_SUPPORTED, u"OPERATOR", false},
                                         ForcedCase{"NetworkError", NERR_NetworkError, u"OPERATOR", false},
                                         ForcedCase{"SuccessForAnyName", 0, u"NOBODY", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Mail ----

TEST_F(SimServicesTest, SessionObjectCannotBeCreated)
{
    m_platform.setMapiCreateFails(true);
    AutomationError error;
    EXPECT_EQ(m_platform.mapi().CreateSession(error), nullptr);
    EXPECT_EQ(error.number, platform::VB_E_CANT_CREATE_OBJECT);
    EXPECT_EQ(error.description, "ActiveX component can't create object");
    m_platform.setMapiCreateFails(false);
    // The error object still holds the failure from above, so this also checks that a successful
    // call clears what an earlier one left in it.
    EXPECT_NE(m_platform.mapi().CreateSession(error), nullptr);
    EXPECT_FALSE(error);
}

TEST_F(SimServicesTest, LogonIgnoresCaseAndLogoffEndsTheSession)
{
    AutomationError error;
    auto session = m_platform.mapi().CreateSession(error);
    ASSERT_TRUE(session);
    // Session methods return an AutomationError that tests as true when something went wrong, so
    // EXPECT_FALSE means the call succeeded.
    EXPECT_FALSE(session->Logon("OPERATIONS", false));
    EXPECT_FALSE(session->SendMessage({"S", "T", "someone"}));
    EXPECT_FALSE(session->Logoff());
    EXPECT_EQ(session->SendMessage({"S", "T", "someone"}).number, platform::MAPI_E_NOT_LOGGED_ON);
    // A failed logon leaves the session logged off.
    ASSERT_FALSE(session->Logon("Operations", false));
    // The session was logged on just before this, so the failed attempt also gives up the logon
    // that was in force.
    EXPECT_EQ(session->Logon("Nobody", false).number, platform::MAPI_E_LOGON_FAILED);
    EXPECT_EQ(session->SendMessage({"S", "T", "someone"}).number, platform::MAPI_E_NOT_LOGGED_ON);
    // Only the one accepted send is in the outbox, not the two refused ones. The profile is
    // recorded as typed at logon, "OPERATIONS", although the network spells it "Operations".
    EXPECT_EQ(m_platform.outbox(), (std::vector<platform::SentMail>{{"OPERATIONS", "S", "T", "someone"}}));
}

// ---- System information and the services set ----

TEST_F(SimServicesTest, ComputerNameAndVersion)
{
    EXPECT_EQ(m_platform.system().GetComputerNameA(), "WARDSTATION");
    platform::OsVersionInfo info;
    // The caller states the size of its structure, and one byte too few makes the call fail.
    EXPECT_FALSE(m_platform.system().GetVersionExA(OSVERSIONINFO_SIZE - 1, info));
    ASSERT_TRUE(m_platform.system().GetVersionExA(OSVERSIONINFO_SIZE, info));
    EXPECT_EQ(info.platformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.majorVersion, 5u);
    EXPECT_EQ(info.minorVersion, 1u);
    // Takes effect on the next query of the same platform object; nothing has to be built again.
    m_platform.setPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    ASSERT_TRUE(m_platform.system().GetVersionExA(OSVERSIONINFO_SIZE, info));
    EXPECT_EQ(info.platformId, VER_PLATFORM_WIN32_WINDOWS);
}

TEST_F(SimServicesTest, FillSetsItsOwnServicesOnly)
{
    platform::SystemServices services;
    // An address that is only compared and never dereferenced. It is not null, so the check below
    // can tell a pointer left alone from one that was reset.
    auto* const marker = reinterpret_cast<platform::IShell*>(0x10);
    services.shell = marker;
    m_platform.fill(services);
    EXPECT_EQ(services.scm, &m_platform.scm());
    EXPECT_EQ(services.icmp, &m_platform.icmp());
    EXPECT_EQ(services.net, &m_platform.net());
    EXPECT_EQ(services.browser, &m_platform.browser());
    EXPECT_EQ(services.messenger, &m_platform.messenger());
    EXPECT_EQ(services.mapi, &m_platform.mapi());
    EXPECT_EQ(services.system, &m_platform.system());
    EXPECT_EQ(services.clock, &m_clock);
    EXPECT_EQ(services.shell, marker);
    // Nobody set these two before fill(), so null shows that it leaves them as they were.
    EXPECT_EQ(services.sound, nullptr);
    EXPECT_EQ(services.instance, nullptr);
}

} // namespace
} // namespace wl::test
