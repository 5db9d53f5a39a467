// The alert mail over SMTP: the exchange with a scripted server on loopback, the reply wait on the fake
// clock, the job-log lines and the one-send-at-a-time rule.

#include "alerts/mail/MailFixture.h"

#include "alerts/Form4.h"
#include "alerts/Form7.h"
#include "alerts/SmtpMessage.h"
#include "monitoring/CheckLinks.h"
#include "platform/scripted/FakeClock.h"

namespace wl::testing {
namespace {

// Runs the alert mail of Form7 against a scripted server on loopback and compares the commands,
// the raw message and the job-log lines that come out. SetUp starts the program and points the
// mail settings at the server. Tests then script a reply or change a setting, send, and read the
// results. Waits end only when the DoEvents hook moves the fake clock, so a test that expects a
// time-out has to set a step first, mostly through send(). The parameterized suites below share
// this set-up and vary one reply at a time.
class AlertMailTest : public MailFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it installs the counting TCP factory and the DoEvents hook
        // that the started program runs with. The mail settings follow start(), so the values
        // written here are the ones the tests begin with.
        MailFixture::SetUp();
        main = &start();
        useSmtp(server.port());
        CheckContext& c = globals().check;
        // These three values make up the subject of the alert: "Service Status SRV-FILE01 Dfs
        // Stopped".
        c.checkserver = "SRV-FILE01";
        c.checkservicekey = "Dfs";
        c.checkstate = "Stopped";
    }

    // Sends to the recipient; the fake clock moves 100 ms at every DoEvents, so that a wait that gets no
    // good reply runs out.
    bool send(QString& recipient)
    {
        // The step stays in force after the send returns. At 100 ms, a wait of sixteen seconds
        // takes about 160 DoEvents.
        advanceEachEvent(100);
        return Form7::get().sendemail(recipient);
    }

    // Built with the fixture object, so its port is known when SetUp asks for it. It is destroyed
    // after TearDown, so the raw pointer that pace() and holdForEventPoints() keep stays valid
    // while the hook can still run.
    ScriptedSmtpServer server;
    Form1* main = nullptr;
};

TEST_F(AlertMailTest, ASuccessfulMailRunsTheWholeExchangeAndLogsOneLine)
{
    globals().console.localcomputer = "WARDSTATION";
    QString recipient = "  admin@example.org ";
    // sendemail is called directly below, not through send(), so the clock stands still and this
    // moment is also the one in the Date line and the body.
    const std::int64_t sentAt = tp().clock().localNowMs();
    const std::int64_t before = fakeMs();
    ASSERT_TRUE(Form7::get().sendemail(recipient));

    EXPECT_EQ(recipient, "admin@example.org") << "trimmed in the caller's text";
    // The message text and its closing dot are not counted as commands, which is why a whole
    // exchange has five entries in these tests.
    EXPECT_EQ(server.commands(), (QByteArrayList{"HELO WARDSTATION\r\n", "mail from: ops@wardline.test\r\n",
                                                 "rcpt to: admin@example.org\r\n", "DATA\r\n", "quit\r\n"}));
    const QByteArray expected = "From: Wardline <ops@wardline.test>\r\n" + SmtpMessage::dateLine({sentAt, tp().clock().utcOffsetSeconds()}).toLatin1() +
                                "\r\n"
                                "X-Mailer: Wardline\r\n"
                                "To:  <admin@example.org>\r\n"
                                "Subject: Service Status SRV-FILE01 Dfs Stopped\r\n"
                                "\r\n" +
                                SmtpMessage::alertBody(sentAt, 5).toLatin1() + "\r\n\r\n";
    EXPECT_EQ(server.rawMessage(), expected);
    EXPECT_EQ(newLogLines(), QStringList{"Email sent to admin@example.org"});

    // What a finished send has to leave behind so that the next one can start: busy flag down,
    // timer off, connection closed.
    const MailSettings& mail = globals().mail;
    EXPECT_FALSE(mail.smtpbusy);
    EXPECT_FALSE(Form7::get().Timer1->Enabled());
    EXPECT_EQ(Form7::get().Winsock1->State(), platform::sck::Closed);
    EXPECT_FALSE(Form7::get().Visible());
    EXPECT_EQ(Form4::get().MousePointer(), pointer::Default);
    EXPECT_EQ(fakeMs(), before) << "the fake clock stood still: no wait ran out";
}

// commandsSent includes the command whose reply fails. A refused RCPT gives 3: HELO, mail from,
// rcpt to. A refused message (".") still gives 4, because the text after DATA is no command.
struct FailedStep {
    const char* name;
    const char* verb; // the command whose reply is scripted; "" for the greeting
    // Empty means that the server stays silent, which is logged as TimeOut. A reply with the wrong
    // code is logged as NoValidResponse.
    QByteArray reply;
    int commandsSent;
    const char* logLine;
};

class AlertMailFailureTest : public AlertMailTest, public ::testing::WithParamInterface<FailedStep> {};

TEST_P(AlertMailFailureTest, TheFirstFailedWaitEndsTheExchange)
{
    const FailedStep& step = GetParam();
    if (QByteArray(step.verb).isEmpty())
        server.setGreeting(step.reply.isEmpty() ? QByteArrayList{} : QByteArrayList{step.reply});
    else
        server.setReply(step.verb, step.reply);
    // The clock moves once the failing step is reached, 100 ms at each DoEvents.
    std::optional<std::int64_t> before;
    // The clock stands still through the steps that succeed, so the time measured below belongs to
    // the failing wait alone. With commandsSent 0, the greeting cases, it starts at the first
    // DoEvents.
    onEachEvent([&] {
        if (!before && server.commands().size() >= step.commandsSent)
            before = fakeMs();
        if (before)
            tp().clock().advance(100);
    });
    QString recipient = "admin@example.org";
    EXPECT_FALSE(Form7::get().sendemail(recipient));

    // Stops here if the failing step was never reached, as *before may not be read while it is
    // empty.
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(server.commands().size(), step.commandsSent);
    EXPECT_EQ(newLogLines(), QStringList{QString::fromLatin1(step.logLine)});
    // Sixteen ticks of one second.
    EXPECT_GE(fakeMs() - *before, 16000);
    // The upper limit leaves room for the 100 ms steps but not for a seventeenth tick. It holds
    // for the refused replies too: a bad code does not end the wait early.
    EXPECT_LT(fakeMs() - *before, 17000);
    EXPECT_FALSE(globals().mail.smtpbusy);
    EXPECT_FALSE(Form7::get().Timer1->Enabled());
    EXPECT_EQ(Form7::get().Winsock1->State(), platform::sck::Closed);
}

// One case for each kind of failing wait but MAIL's. In QuitUnanswered the server has already
// accepted the message, and the send still counts as failed and logs TimeOut.
INSTANTIATE_TEST_SUITE_P(
    Steps, AlertMailFailureTest,
    ::testing::Values(FailedStep{"SilentGreeting", "", "", 0, SmtpMessage::TimeOut},
                      FailedStep{"RefusingGreeting", "", "554 no service\r\n", 0, SmtpMessage::NoValidResponse},
                      FailedStep{"HeloRefused", "HELO", "501 Syntax\r\n", 1, SmtpMessage::NoValidResponse},
                      FailedStep{"RecipientRefused", "RCPT", "550 no such user\r\n", 3, SmtpMessage::NoValidResponse},
                      FailedStep{"DataUnanswered", "DATA", "", 4, SmtpMessage::TimeOut},
                      FailedStep{"MessageRefused", ".", "554 rejected\r\n", 4, SmtpMessage::NoValidResponse},
                      FailedStep{"QuitUnanswered", "QUIT", "", 5, SmtpMessage::TimeOut}),
    [](const ::testing::TestParamInfo<FailedStep>& info) { return std::string(info.param.name); });

// Replies in pieces that arrive apart: each wait takes the whole reply, and no command goes before it ended.
struct ReplyShape {
    const char* name;
    const char* verb; // "" for the greeting
    // Joined together the pieces are one whole reply; the server releases them one at a time as
    // the client reads.
    QByteArrayList pieces;
};

QByteArrayList bytesOf(const QByteArray& text)
{
    QByteArrayList bytes;
    for (const char c : text)
        bytes << QByteArray(1, c);
    return bytes;
}

class ReplyShapeTest : public AlertMailTest, public ::testing::WithParamInterface<ReplyShape> {};

TEST_P(ReplyShapeTest, AReplyInPiecesIsReadWholeBeforeTheNextCommand)
{
    const ReplyShape& shape = GetParam();
    if (QByteArray(shape.verb).isEmpty())
        server.setGreeting(shape.pieces);
    else
        server.setReply(shape.verb, shape.pieces);
    pace(server);
    QString recipient = "admin@example.org";
    // The clock moves during this send, so a reply that is misread ends in a time-out and a failed
    // test, not in an endless wait.
    EXPECT_TRUE(send(recipient));
    // Five commands alone would not show that one of them went out before the last piece of a
    // reply.
    EXPECT_EQ(server.earlyCommands(), 0);
    EXPECT_EQ(server.commands().size(), 5);
    EXPECT_EQ(newLogLines(), QStringList{"Email sent to admin@example.org"});
}

// In SMTP a "-" after the code announces further lines, and a line without it ends the reply. The
// cuts fall inside the code ("22" then "0"), between lines, inside the text, and in a reply that
// is only a code ("35" then "4").
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReplyShapeTest,
    ::testing::Values(ReplyShape{"GreetingInTwo", "", {"22", "0 mail.test ready\r\n"}},
                      ReplyShape{"GreetingByteByByte", "", bytesOf("220 mail.test ready\r\n")},
                      ReplyShape{"MultiLineGreeting", "", {"220-mail.test\r\n", "220-no early talkers\r\n", "220 ready\r\n"}},
                      ReplyShape{"HeloContinuationApart", "HELO", {"250-mail.test\r\n", "250 HELP\r\n"}},
                      ReplyShape{"MailContinuationApart", "MAIL", {"250-sender\r\n", "250 ok\r\n"}},
                      ReplyShape{"QueuedInTwo", ".", {"250 que", "ued\r\n"}},
                      ReplyShape{"CodeAloneOnItsLine", "DATA", {"35", "4\r\n"}}),
    [](const ::testing::TestParamInfo<ReplyShape>& info) { return std::string(info.param.name); });

TEST_F(AlertMailTest, AGreetingOfTwoMegabytesOnOneLineIsRead)
{
    // 2,097,152 filler bytes before the only line end, so the reply cannot be judged complete
    // until all of them have been read.
    server.setGreeting({"220 " + QByteArray(2 * 1024 * 1024, 'x') + "\r\n"});
    QString recipient = "admin@example.org";
    EXPECT_TRUE(send(recipient));
    EXPECT_EQ(server.commands().size(), 5);
}

TEST_F(AlertMailTest, AContinuationOfTheMailReplyNeverAnswersTheRecipient)
{
    // If the second line, "250 ok", were left unread, it would pass for the answer to RCPT, hide
    // the 550 and let DATA go out.
    server.setReply("MAIL", QByteArrayList{"250-sender ok\r\n", "250 ok\r\n"});
    server.setReply("RCPT", "550 no such user\r\n");
    pace(server);
    globals().console.localcomputer = "WARDSTATION";
    QString recipient = "admin@example.org";
    EXPECT_FALSE(send(recipient));
    EXPECT_EQ(server.commands(), (QByteArrayList{"HELO WARDSTATION\r\n", "mail from: ops@wardline.test\r\n",
                                                 "rcpt to: admin@example.org\r\n"}))
        << "no DATA after the refusal";
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::NoValidResponse});
}

TEST_F(AlertMailTest, TheHeloNameIsCleanedOfLineBreaksAndControlCharacters)
{
    globals().console.localcomputer = "WARD\r\nRCPT TO:<x@evil.test>\tSTATION";
    QString recipient = "admin@example.org";
    EXPECT_TRUE(send(recipient));
    ASSERT_EQ(server.commands().size(), 5);
    // CR, LF, tab, space, colon, angle brackets and @ are dropped, while letters and the dot stay.
    // What is left forms one HELO line, so the count remains five.
    EXPECT_EQ(server.commands()[0], QByteArray("HELO WARDRCPTTOxevil.testSTATION\r\n"));
    EXPECT_EQ(server.commands()[2], "rcpt to: admin@example.org\r\n");
}

TEST_F(AlertMailTest, ARefusedConnectionTimesOutWithoutASuccessLine)
{
    // Listening and closing again yields a port on which nothing answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    useSmtp(port);
    QString recipient = "admin@example.org";
    const std::int64_t before = fakeMs();
    EXPECT_FALSE(send(recipient));
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::TimeOut});
    // The refusal does not shorten the wait: it lasts as long as with a silent server and logs the
    // same line.
    EXPECT_GE(fakeMs() - before, 16000);
    EXPECT_EQ(Form7::get().Winsock1->State(), platform::sck::Closed);
}

TEST_F(AlertMailTest, AMailThatCannotBeSetUpIsLoggedWithItsReason)
{
    QString recipient = "admin@example.org";
    // Each setting is put back before the next is spoiled, so every send fails for one reason and
    // the log lines keep the order of the sends.
    globals().mail.smtpport = 0; // no valid port was ever loaded
    EXPECT_FALSE(send(recipient));
    globals().mail.smtpport = server.port();
    globals().mail.smtpserver = "";
    EXPECT_FALSE(send(recipient));
    globals().mail.smtpserver = "127.0.0.1";
    globals().mail.smtpsender = "ops@wardline.test\r\nRCPT TO:<x@evil.test>";
    EXPECT_FALSE(send(recipient));
    globals().mail.smtpsender = "ops@wardline.test";
    QString injected = "admin@example.org\nRCPT TO:<x@evil.test>";
    EXPECT_FALSE(send(injected));

    // All four are turned down before a connection is made.
    EXPECT_EQ(server.connections(), 0);
    const QStringList lines = newLogLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Error on sending email via smtp Server : No valid SMTP port (a whole number from 1 to 65535)");
    EXPECT_EQ(lines[1], "Error on sending email via smtp Server : Invalid property value (380)");
    for (int i : {2, 3})
        EXPECT_EQ(lines[i], "Error on sending email via smtp Server : Line break in the server, sender or recipient "
                            "address, Email not sent");
    EXPECT_FALSE(globals().mail.smtpbusy);
    EXPECT_FALSE(Form7::get().Visible());
}

// In the hour that repeats when summer time ends (New York, 2026-11-01), 01:30 comes twice: first in summer
// time, then an hour later in winter time. Each mail carries the offset of its own moment.
TEST_F(AlertMailTest, InTheRepeatedHourTheDateLineHasTheOffsetOfTheMomentSent)
{
    const std::int64_t halfPastOne = platform::FakeClock::localMs(2026, 11, 1, 1, 30, 0);
    QStringList dateLines;
    for (const std::int32_t offset : {-4 * 3600, -5 * 3600}) {
        // Set again for each mail because send() moves the clock on, and the second mail could
        // otherwise carry a later time.
        tp().clock().setLocalTime(halfPastOne);
        tp().clock().setUtcOffset(offset);
        QString recipient = "admin@example.org";
        ASSERT_TRUE(send(recipient));
    }
    // The raw text holds both mails by now, so one pass finds both Date lines. Splitting at LF
    // leaves the CR, which trimmed() removes.
    for (const QByteArray& line : server.rawMessage().split('\n')) {
        if (line.startsWith("Date: "))
            dateLines << QString::fromLatin1(line.trimmed());
    }
    EXPECT_EQ(dateLines, (QStringList{"Date: Sun, 01 Nov 2026 01:30:00 -0400", "Date: Sun, 01 Nov 2026 01:30:00 -0500"}));
}

// Where one address stands, "<", ">" and "," would begin another: an address from the files holding one is
// not sent to, whatever transport typed it.
TEST_F(AlertMailTest, AnAddressHoldingASeparatorIsNotSent)
{
    QString recipient = "a@x>, <evil@y";
    EXPECT_FALSE(send(recipient));
    globals().mail.smtpsender = "ops@wardline.test>, <evil@y";
    QString plain = "admin@example.org";
    EXPECT_FALSE(send(plain));
    globals().mail.smtpsender = "Ops, <ops@wardline.test";
    EXPECT_FALSE(send(plain));

    EXPECT_EQ(server.connections(), 0);
    const QString refused = "Error on sending email via smtp Server : < > or , in the sender or recipient address, "
                            "Email not sent";
    EXPECT_EQ(newLogLines(), (QStringList{refused, refused, refused}));
    EXPECT_FALSE(globals().mail.smtpbusy);
}

TEST_F(AlertMailTest, APortAboveTheSignedRangeIsUsed)
{
    // A precondition of the test: a port kept in a signed 16-bit number would turn negative, 40000
    // becoming -25536, and a lower port would not show that.
    ASSERT_GT(server.port(), 32767) << "the system hands out ports above 32767";
    QString recipient = "admin@example.org";
    EXPECT_TRUE(send(recipient));
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(AlertMailTest, AMissingJobLogFailsTheSendThatWentThrough)
{
    QFile::remove(filePath("Jobs.log"));
    QString recipient = "admin@example.org";
    // The mail itself went out, as the five commands show, but the send reports success only if
    // its log line could be written. The log is not created anew.
    EXPECT_FALSE(send(recipient));
    EXPECT_EQ(server.commands().size(), 5);
    EXPECT_FALSE(fileExists("Jobs.log"));
    EXPECT_FALSE(globals().mail.smtpbusy);
}

TEST_F(AlertMailTest, TheCheckOfAFailedServiceSendsItsMailThroughSmtp)
{
    failDfsWith(*main, "Send Email to: admin@example.org");
    EXPECT_EQ(server.commands().size(), 5);
    EXPECT_TRUE(server.message().contains("Subject: Service Status SRV-FILE01 Dfs Stopped\r\n"));
    EXPECT_TRUE(newLogLines().contains("Email sent to admin@example.org"));
    EXPECT_TRUE(sim().outbox().empty()) << "no MAPI mail";
}

TEST_F(AlertMailTest, AMailActionWhileATestMailWaitsIsSentWhenTheTestEnds)
{
    // Two servers keep the mails apart: the test mail goes to this one, the alert to the one in
    // the settings.
    ScriptedSmtpServer silent;
    silent.setGreeting({}); // the test mail waits for a greeting that never comes
    Form7& f7 = Form7::get();
    bool checked = false;
    int linesBeforeTheTestEnded = -1;
    onEachEvent([&] {
        if (checked || !globals().mail.smtpbusy)
            return;
        // Set before the check runs, because the check's own DoEvents come back into this hook.
        checked = true;
        failDfsWith(*main, "Send Email to: other@example.org");
    });
    advanceEachEvent(100);
    const bool sent = f7.SendTestMail("127.0.0.1", QString::number(silent.port()), "Wardline", "ops@wardline.test",
                                      "", "admin@example.org", "subject", "body");
    linesBeforeTheTestEnded = static_cast<int>(newLogLines().size());
    EXPECT_FALSE(sent);
    ASSERT_TRUE(checked);
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_EQ(server.connections(), 1) << "the alert went after the test";
    const QStringList lines = newLogLines();
    // Nothing was added since the count taken on return, so the alert was logged before
    // SendTestMail returned.
    ASSERT_EQ(lines.size(), linesBeforeTheTestEnded);
    const qsizetype timeOut = lines.indexOf(SmtpMessage::TimeOut);
    const qsizetype sentLine = lines.indexOf("Email sent to other@example.org");
    // indexOf gives -1 for an absent line, and the comparison below would then pass without a
    // time-out in the log.
    ASSERT_GE(timeOut, 0);
    EXPECT_GT(sentLine, timeOut);
}

TEST_F(AlertMailTest, ASecondAlertMailWhileOneIsInProgressWaitsAndIsSent)
{
    // With one piece at each DoEvents, the hook gets to see the moment when exactly three commands
    // have arrived.
    holdForEventPoints(server);
    std::optional<bool> second;
    bool started = false;
    onEachEvent([&] {
        if (!started && server.commands().size() == 3) {
            // Set first, since the second send runs DoEvents of its own and would otherwise start
            // a third.
            started = true;
            QString other = "other@example.org";
            second = Form7::get().sendemail(other);
        }
    });
    QString recipient = "admin@example.org";
    EXPECT_TRUE(send(recipient));
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(*second);
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(newLogLines(), (QStringList{"Email sent to admin@example.org", "Email sent to other@example.org"}));
    EXPECT_FALSE(globals().mail.smtpbusy);
}

TEST_F(AlertMailTest, AnAlertMailThatWaitsLongerThanAWholeExchangeIsLogged)
{
    globals().mail.smtpbusy = true; // a send that never ends
    advanceEachEvent(1000);
    const std::int64_t before = fakeMs();
    QString recipient = "admin@example.org";
    EXPECT_FALSE(Form7::get().sendemail(recipient));
    // Seven waits (greeting, HELO, MAIL, RCPT, DATA, message, QUIT) of sixteen seconds make
    // 112,000 ms, the longest an exchange can take. At 1000 ms a step, the limit below allows
    // fewer than five steps more.
    EXPECT_GE(fakeMs() - before, 7 * 16 * 1000);
    EXPECT_LT(fakeMs() - before, 7 * 16 * 1000 + 5000);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(newLogLines(),
              QStringList{"Error on sending email via smtp Server : Still sending Last Email, this Email was not sent"});
}

} // namespace
} // namespace wl::testing
