// Net send: the message, the recipient, the result texts and the test flag.

#include "AlertsFixture.h"

#include "alerts/Module3.h"

namespace wl::testing {
namespace {

// Calls SendNetMessage() directly and reads its result from the job log, the stored result text,
// the sent messages and the message boxes. A send trims the target in place, pumps events once,
// hands the text built from the check context to the messenger and turns the returned code into a
// sentence. The netsendtest flag makes a send show that sentence in a box and is cleared
// afterwards. SetUp() starts the program, so the log is already marked when a test begins, and
// then fills the context with one stopped service.
class NetSendTest : public AlertsFixture {
protected:
    void SetUp() override
    {
        AlertsFixture::SetUp();
        start();
        CheckContext& c = globals().check;
        c.checkserver = "SRV-FILE01";
        c.checkservicekey = "Dfs";
        c.checkstate = "Stopped";
    }
};

struct Outcome {
    const char* name;
    const char* target;                  // as the slot gives it
    std::optional<std::uint32_t> forced; // the messenger's answer; none: the network decides
    const char* text;
};

// Lets GoogleTest print the case name instead of the struct's raw bytes.
void PrintTo(const Outcome& c, std::ostream* os)
{
    *os << c.name;
}

class NetSendOutcomeTest : public NetSendTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(NetSendOutcomeTest, LogsAndKeepsTheResultTextForTheTrimmedTarget)
{
    const Outcome& c = GetParam();
    // Set before the send; an empty value leaves the answer to the simulated network.
    sim().setMessengerResult(c.forced);
    // A named variable is needed, because SendNetMessage() changes the string it is given: "
    // OPERATOR  " comes back as "OPERATOR".
    QString target = c.target;

    SendNetMessage(target);

    EXPECT_EQ(target, QString(c.target).trimmed()) << "the caller's variable is trimmed in place";
    EXPECT_EQ(newLogLines(), QStringList{c.text});
    EXPECT_EQ(globals().results.netsendresult, c.text);
    EXPECT_TRUE(tp().msg().boxes().empty()) << "no box outside a test";
}

// The first two cases let the network answer, which knows OPERATOR but not nobody. The others
// force a code, and the last one takes a code without a sentence of its own to reach the fallback
// text.
INSTANTIATE_TEST_SUITE_P(
    Codes, NetSendOutcomeTest,
    ::testing::Values(
        Outcome{"Sent", "  OPERATOR  ", std::nullopt, "The Net Message was successfully sent to OPERATOR."},
        Outcome{"NameNotFound", " nobody", std::nullopt,
                "Error sending Net Message to nobody, user or workstation was not found."},
        Outcome{"NetworkError", " OPERATOR", 2136u,
                "Error sending Net Message to OPERATOR, general network error occurred."},
        Outcome{"NotConnected", " OPERATOR", 2250u,
                "Error sending Net Message to OPERATOR, network connection could not be found."},
        Outcome{"AccessDenied", " OPERATOR", 5u, "Error sending Net Message to OPERATOR, access to computer denied."},
        Outcome{"BadNetPath", " OPERATOR", 53u, "Error sending Net Message to OPERATOR, sender server name not found."},
        Outcome{"InvalidParameter", " OPERATOR", 87u, "Error sending Net Message to OPERATOR, invalid parameter(s)."},
        Outcome{"NotSupported", " OPERATOR", 50u, "Error sending Net Message to OPERATOR, request not supported."},
        Outcome{"InvalidName", " OPERATOR", 123u, "Error sending Net Message to OPERATOR, no valid character or name."},
        Outcome{"UnknownCode", " OPERATOR", 2u, "Error sending Net Message to OPERATOR, unknown error occured."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetSendTest, SendsTheCheckContextToTheTrimmedNameAfterOnePump)
{
    int pumpsAtSend = -1;
    const int pumpsBefore = tp().events().calls();
    // Despite its name, the variable holds how many messages had been sent when the pump ran. It
    // starts at -1, so the 0 expected below also proves that the hook was called.
    tp().events().setHook([&](int) { pumpsAtSend = static_cast<int>(sim().sentMessages().size()); });
    QString target = " OPERATOR ";

    SendNetMessage(target);

    EXPECT_EQ(tp().events().calls(), pumpsBefore + 1);
    EXPECT_EQ(pumpsAtSend, 0) << "messages run before the send";
    ASSERT_EQ(sim().sentMessages().size(), 1u);
    EXPECT_EQ(sim().sentMessages()[0].recipient, "OPERATOR");
    EXPECT_EQ(sim().sentMessages()[0].text, "Wardline:  On  SRV-FILE01  the service Dfs is Stopped");
}

// What the messenger is handed, byte for byte.
class CapturingMessenger final : public platform::IMessenger {
public:
    // Copies every argument, so the test can inspect them after the call, and returns 0, which the
    // program takes as success.
    std::uint32_t NetMessageBufferSend(const std::u16string& serverName, const std::u16string& messageName,
                                       const std::u16string& fromName, const std::vector<std::uint8_t>& buffer,
                                       std::uint32_t bufferLength) override
    {
        server = serverName;
        name = messageName;
        from = fromName;
        bytes = buffer;
        length = bufferLength;
        return 0;
    }
    std::u16string server, name, from;
    std::vector<std::uint8_t> bytes;
    std::uint32_t length = 0;
};

TEST_F(NetSendTest, BufferIsUtf16WithItsNulAndTheLengthStopsOneByteShort)
{
    CapturingMessenger messenger;
    platform::SystemServices services;
    services.messenger = &messenger;
    // The services hold only the address of the messenger, a local of this test, so it has to live
    // until the send is over.
    tp().setSystem(services);
    globals().check = CheckContext{}; // a test before the first check
    QString target = "ADMIN";

    SendNetMessage(target);

    // The empty server, key and state leave their surrounding blanks behind, which gives four
    // blanks after On, two after service and one at the end.
    const QString text = "Wardline:  On    the service  is ";
    EXPECT_EQ(NetSendText(), text);
    EXPECT_TRUE(messenger.server.empty());
    EXPECT_TRUE(messenger.from.empty());
    EXPECT_EQ(messenger.name, u"ADMIN");
    std::vector<std::uint8_t> expected;
    for (const QChar ch : text) {
        // Low byte first, then a zero high byte, which is enough because the text is plain ASCII.
        expected.push_back(static_cast<std::uint8_t>(ch.unicode()));
        expected.push_back(0);
    }
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(messenger.bytes, expected);
    // The 33 characters and the closing NUL fill 68 bytes, while the length passed on is 2 * 33 +
    // 1 = 67.
    EXPECT_EQ(messenger.length, 2u * text.size() + 1);
}

TEST_F(NetSendTest, TestFlagShowsTheResultOnceAndIsCleared)
{
    // Set by hand here; with the flag on, the same sentence that goes to the log also appears in a
    // box.
    globals().console.netsendtest = true;
    tp().msg().expect("Error sending Net Message to nobody, user or workstation was not found.", platform::mb::OK);
    QString target = "nobody";

    SendNetMessage(target);

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Information);
    EXPECT_EQ(tp().msg().boxes()[0].title, "Wardline");
    EXPECT_FALSE(globals().console.netsendtest);
}

TEST_F(NetSendTest, SendThatRunsInsideATestShowsNoBoxOfItsOwn)
{
    globals().console.netsendtest = true;
    QString nested = " OPERATOR";
    // The queued action runs in the event pump of the outer send, so the inner send is finished
    // before the outer message goes out. nested is captured by reference and has to outlive that
    // pump.
    tp().events().queueAction([&] { SendNetMessage(nested); });
    // A single box is announced for two sends: the inner one must neither show its own nor use up
    // the flag the outer one still needs.
    tp().msg().expect("The Net Message was successfully sent to OPERATOR.", platform::mb::OK);
    QString target = "OPERATOR";

    SendNetMessage(target);

    ASSERT_EQ(tp().msg().boxes().size(), 1u) << "only the test's own send is shown";
    EXPECT_EQ(sim().sentMessages().size(), 2u);
    EXPECT_FALSE(globals().console.netsendtest);
}

TEST_F(NetSendTest, TestFlagIsClearedWhenTheJobLogIsGone)
{
    // SetUp() has already run start(), which creates the log when it is missing, so the file is
    // removed here.
    QFile::remove(filePath("Jobs.log"));
    globals().console.netsendtest = true;
    tp().msg().expect("The Net Message was successfully sent to OPERATOR.", platform::mb::OK);
    QString target = "OPERATOR";

    SendNetMessage(target);

    EXPECT_EQ(globals().results.netsendresult, "The Net Message was successfully sent to OPERATOR.");
    EXPECT_FALSE(globals().console.netsendtest);
    // The send does not create the log again, and the lost log line keeps neither the box nor the
    // stored result from being made.
    EXPECT_FALSE(fileExists("Jobs.log"));

    // A later scheduled send shows nothing.
    target = "OPERATOR";
    // A flag left set would open a second box here; the count stays at the one from the test send.
    SendNetMessage(target);
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
}

} // namespace
} // namespace wl::testing
