// Network messages and MAPI mail as the alert actions send them.

#include "ConformanceTest.h"

namespace wl::test {
namespace {

using namespace win32;
using platform::AutomationError;

// The message as the net send builds it: UTF-16LE with its NUL, passed with a length one byte short of it.
std::uint32_t netSend(platform::IMessenger& messenger, const std::string& recipient, const std::string& text)
{
    std::vector<std::uint8_t> buffer;
    // Each character becomes two bytes, the low one first: 'W' (0x57) is stored as 57 00. The high
    // byte is a fixed 0, so the result is UTF-16LE for plain ASCII text such as the test message.
    for (const char c : text) {
        buffer.push_back(static_cast<std::uint8_t>(c));
        buffer.push_back(0);
    }
    buffer.push_back(0);
    buffer.push_back(0);
    const std::u16string name(recipient.begin(), recipient.end());
    // For "Hi" the buffer holds the six bytes 48 00 69 00 00 00 and the length passed is 2 * 2 + 1
    // = 5, so the count ends in the middle of the NUL.
    return messenger.NetMessageBufferSend(u"", name, u"", buffer, static_cast<std::uint32_t>(2 * text.size() + 1));
}

// The recipient is a function of the world, not a string, because the table is static while the
// names are known only once SetUp has made the target.
struct NetSendCase {
    const char* name;
    std::string (*recipient)(const ConformanceWorld&);
    std::uint32_t expected;
};

class NetSendTest : public ConformanceTest, public testing::WithParamInterface<NetSendCase> {};

TEST_P(NetSendTest, ResultByRecipient)
{
    const std::string recipient = GetParam().recipient(world());
    const std::string text = "Wardline:  On  SRV  the service Spooler is Stopped";
    EXPECT_EQ(netSend(*m_sys.messenger, recipient, text), GetParam().expected);
    // The result code is checked on every target, but the delivery only where the target can show
    // it.
    if (const auto sent = m_target->sentNetMessages()) {
        // Success means exactly one message, its text without the NUL that the buffer carried; a
        // refused send must leave nothing behind.
        if (GetParam().expected == 0)
            EXPECT_EQ(*sent, (std::vector<ObservedNetMessage>{{recipient, text}}));
        else
            EXPECT_TRUE(sent->empty());
    }
}

const NetSendCase netSendCases[] = {
    {"KnownName", [](const ConformanceWorld& w) { return w.messengerName; }, 0},
    {"UnknownName", [](const ConformanceWorld& w) { return w.unknownMessengerName; }, NERR_NameNotFound},
    {"EmptyName", [](const ConformanceWorld&) { return std::string(); }, ERROR_INVALID_NAME},
};

// The case name becomes the end of the test name, as in
// Recipients/NetSendTest.ResultByRecipient/KnownName, so it must be unique in the table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Recipients, NetSendTest, testing::ValuesIn(netSendCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MapiTest : public ConformanceTest {
protected:
    std::unique_ptr<platform::IMapiSession> createSession()
    {
        // A failed creation is reported here, yet the session is still returned, so each test
        // asserts that it is not null before using it.
        AutomationError error;
        auto session = m_sys.mapi->CreateSession(error);
        EXPECT_FALSE(error) << error.description;
        return session;
    }

    // A target that cannot show its mails gives an empty list here. A check for no mail then
    // passes by itself, but a comparison with expected mails must first ask sentMails(), as
    // SentMessageReachesTheOutbox does.
    std::vector<ObservedMail> mails() { return m_target->sentMails().value_or(std::vector<ObservedMail>{}); }
};

TEST_F(MapiTest, UnknownProfileFailsLogon)
{
    auto session = createSession();
    ASSERT_TRUE(session);
    const AutomationError error = session->Logon(world().unknownMapiProfile, false);
    EXPECT_EQ(error.number, platform::MAPI_E_LOGON_FAILED);
    EXPECT_EQ(error.description, "[Collaboration Data Objects - [MAPI_E_LOGON_FAILED(80040111)]]");
}

TEST_F(MapiTest, SendBeforeLogonFails)
{
    auto session = createSession();
    ASSERT_TRUE(session);
    const AutomationError error = session->SendMessage({"Subject", "Text", "operator@example.com"});
    EXPECT_EQ(error.number, platform::MAPI_E_NOT_LOGGED_ON);
    EXPECT_EQ(error.description, "[Collaboration Data Objects - [MAPI_E_NOT_LOGGED_ON(80040102)]]");
}

TEST_F(MapiTest, BlankRecipientDoesNotResolve)
{
    auto session = createSession();
    ASSERT_TRUE(session);
    // An AutomationError converts to true when it holds an error, so ASSERT_FALSE means that the
    // logon succeeded. Without a logon the sends below would fail with MAPI_E_NOT_LOGGED_ON
    // instead.
    ASSERT_FALSE(session->Logon(world().mapiProfile, false));
    // A name of spaces only must fail just like an empty one, and neither failure ends the
    // session: the Logoff below still succeeds.
    for (const char* name : {"", "   "}) {
        const AutomationError error = session->SendMessage({"Subject", "Text", name});
        EXPECT_EQ(error.number, platform::MAPI_E_NOT_FOUND) << '"' << name << '"';
        EXPECT_EQ(error.description, "[Collaboration Data Objects - [MAPI_E_NOT_FOUND(8004010F)]]");
    }
    EXPECT_TRUE(mails().empty());
    EXPECT_FALSE(session->Logoff());
}

TEST_F(MapiTest, SentMessageReachesTheOutbox)
{
    auto session = createSession();
    ASSERT_TRUE(session);
    ASSERT_FALSE(session->Logon(world().mapiProfile, false));
    EXPECT_FALSE(
        session->SendMessage({"Service Status  SRV  Spooler  Stopped", "Line 1\r\nLine 2", " ops@example.com"}));
    EXPECT_FALSE(session->Logoff());
    if (m_target->sentMails()) {
        // The mail must carry the profile of the logon and the recipient exactly as passed, with
        // its leading space.
        EXPECT_EQ(mails(), (std::vector<ObservedMail>{{world().mapiProfile, "Service Status  SRV  Spooler  Stopped",
                                                       "Line 1\r\nLine 2", " ops@example.com"}}));
    }
}

} // namespace
} // namespace wl::test
