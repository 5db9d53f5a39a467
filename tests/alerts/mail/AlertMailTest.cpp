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

class AlertMailTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        main = &start();
        useSmtp(server.port());
        CheckContext& c = globals().check;
        c.checkserver = "SRV-FILE01";
        c.checkservicekey = "Dfs";
        c.checkstate = "Stopped";
    }

    // Sends to the recipient; the fake clock moves 100 ms at every DoEvents, so that a wait that gets no
    // good reply runs out.
    bool send(QString& recipient)
    {
        advanceEachEvent(100);
        return Form7::get().sendemail(recipient);
    }

    ScriptedSmtpServer server;
    Form1* main = nullptr;
};

TEST_F(AlertMailTest, ASuccessfulMailRunsTheWholeExchangeAndLogsOneLine)
{
    globals().console.localcomputer = "WARDSTATION";
    QString recipient = "  admin@example.org ";
    const std::int64_t sentAt = tp().clock().localNowMs();
    const std::int64_t before = fakeMs();
    ASSERT_TRUE(Form7::get().sendemail(recipient));

    EXPECT_EQ(recipient, "admin@example.org") << "trimmed in the caller's text";
    EXPECT_EQ(server.commands(), (QByteArrayList{"HELO WARDSTATION\r\n", "mail from: ops@wardline.test\r\n",
                                                 "rcpt to: admin@example.org\r\n", "DATA\r\n", "quit\r\n"}));
    const QByteArray expected = "From: Wardline <ops@wardline.test>\r\n" + SmtpMessage::dateLine(sentAt).toLatin1() +
                                "\r\n"
                                "X-Mailer: Wardline\r\n"
                                "To:  <admin@example.org>\r\n"
                                "Subject: Service Status SRV-FILE01 Dfs Stopped\r\n"
                                "\r\n" +
                                SmtpMessage::alertBody(sentAt, 5).toLatin1() + "\r\n\r\n";
    EXPECT_EQ(server.rawMessage(), expected);
    EXPECT_EQ(newLogLines(), QStringList{"Email sent to admin@example.org"});

    const MailSettings& mail = globals().mail;
    EXPECT_FALSE(mail.smtpbusy);
    EXPECT_TRUE(mail.smtpreply.isEmpty());
    EXPECT_FALSE(Form7::get().Timer1->Enabled());
    EXPECT_EQ(Form7::get().Winsock1->State(), platform::sck::Closed);
    EXPECT_FALSE(Form7::get().Visible());
    EXPECT_EQ(Form4::get().MousePointer(), pointer::Default);
    EXPECT_EQ(fakeMs(), before) << "the fake clock stood still: no wait ran out";
}

struct FailedStep {
    const char* name;
    const char* verb; // the command whose reply is scripted; "" for the greeting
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
    onEachEvent([&] {
        if (!before && server.commands().size() >= step.commandsSent)
            before = fakeMs();
        if (before)
            tp().clock().advance(100);
    });
    QString recipient = "admin@example.org";
    EXPECT_FALSE(Form7::get().sendemail(recipient));

    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(server.commands().size(), step.commandsSent);
    EXPECT_EQ(newLogLines(), QStringList{QString::fromLatin1(step.logLine)});
    // Sixteen ticks of one second.
    EXPECT_GE(fakeMs() - *before, 16000);
    EXPECT_LT(fakeMs() - *before, 17000);
    EXPECT_FALSE(globals().mail.smtpbusy);
    EXPECT_FALSE(Form7::get().Timer1->Enabled());
    EXPECT_EQ(Form7::get().Winsock1->State(), platform::sck::Closed);
}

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

TEST_F(AlertMailTest, AGreetingSplitOverTwoArrivalsIsJudgedByItsLastPiece)
{
    server.setGreeting({"22", "0 mail.test ready\r\n"}, false);
    bool restSent = false;
    onEachEvent([&] {
        if (!restSent && globals().mail.smtpreply == "22") {
            restSent = true;
            server.sendRest();
        }
    });
    QString recipient = "admin@example.org";
    EXPECT_FALSE(send(recipient));
    EXPECT_TRUE(restSent);
    EXPECT_TRUE(server.commands().isEmpty());
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::NoValidResponse});
}

TEST_F(AlertMailTest, ARefusedConnectionTimesOutWithoutASuccessLine)
{
    QTcpServer closed;
    ASSERT_TRUE(ScriptedSmtpServer::listenOnShortPort(closed));
    const quint16 port = closed.serverPort();
    closed.close();
    useSmtp(port);
    QString recipient = "admin@example.org";
    const std::int64_t before = fakeMs();
    EXPECT_FALSE(send(recipient));
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::TimeOut});
    EXPECT_GE(fakeMs() - before, 16000);
    EXPECT_EQ(Form7::get().Winsock1->State(), platform::sck::Closed);
}

TEST_F(AlertMailTest, APortTheConnectionRefusesEndsTheSendWithoutALogLine)
{
    globals().mail.smtpport = -25;
    QString recipient = "admin@example.org";
    EXPECT_FALSE(send(recipient));
    EXPECT_TRUE(newLogLines().isEmpty());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_FALSE(globals().mail.smtpbusy);
}

TEST_F(AlertMailTest, AMissingJobLogFailsTheSendThatWentThrough)
{
    QFile::remove(filePath("Jobs.log"));
    QString recipient = "admin@example.org";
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

TEST_F(AlertMailTest, AMailActionWhileATestMailWaitsSendsAndLogsNothing)
{
    server.setGreeting({}); // the test mail waits for a greeting that never comes
    Form7& f7 = Form7::get();
    bool checked = false;
    int logLinesOfTheCheck = -1;
    onEachEvent([&] {
        if (checked || !globals().mail.smtpbusy)
            return;
        checked = true;
        failDfsWith(*main, "Send Email to: other@example.org");
        logLinesOfTheCheck = static_cast<int>(newLogLines().size());
    });
    advanceEachEvent(100);
    EXPECT_FALSE(f7.SendTestMail("127.0.0.1", QString::number(server.port()), "Wardline", "ops@wardline.test", "",
                                 "admin@example.org", "subject", "body"));
    ASSERT_TRUE(checked);
    EXPECT_EQ(server.connections(), 1);
    const QStringList lines = newLogLines();
    ASSERT_EQ(lines.size(), logLinesOfTheCheck + 1);
    for (int i = 0; i < logLinesOfTheCheck; ++i) {
        EXPECT_FALSE(lines[i].startsWith("Email sent") || lines[i].startsWith("Error on sending"))
            << lines[i].toStdString();
    }
    EXPECT_EQ(lines.last(), SmtpMessage::TimeOut);
}

TEST_F(AlertMailTest, ASecondAlertMailWhileOneIsInProgressIsDropped)
{
    server.setReply("RCPT", "");
    std::optional<bool> second;
    onEachEvent([&] {
        if (!second && server.commands().size() == 3) {
            QString other = "other@example.org";
            second = Form7::get().sendemail(other);
        }
    });
    QString recipient = "admin@example.org";
    EXPECT_FALSE(send(recipient));
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::TimeOut});
}

} // namespace
} // namespace wl::testing
