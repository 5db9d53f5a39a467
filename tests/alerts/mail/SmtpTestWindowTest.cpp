// The SMTP test window: its filling at each activation, the test send with its status lines and messages.

#include "alerts/mail/MailFixture.h"

#include "alerts/Form7.h"
#include "alerts/SmtpMessage.h"
#include "platform/ui/MessageBoxes.h"

namespace wl::testing {
namespace {

namespace mb = platform::mb;

class SmtpTestWindowTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        main = &start();
        useSmtp(server.port());
    }

    // The window shown and filled, with a recipient typed in.
    Form7& shown(const QString& recipient = "admin@example.org")
    {
        // Show() fills the boxes anew, so a recipient typed before it would be lost.
        Form7& f = Form7::get();
        f.Show();
        f.Text4->setText(recipient);
        return f;
    }

    void expectBox(const QString& text, int style)
    {
        tp().msg().expect(text, mb::OK);
        m_styles.push_back(style);
    }
    void checkStyles()
    {
        const auto& boxes = tp().msg().boxes();
        // The loop reads both lists by the same index, so their sizes must agree first. A failure
        // here leaves only this function, not the test that called it.
        ASSERT_EQ(boxes.size(), m_styles.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].style, m_styles[i]) << boxes[i].prompt.toStdString();
            EXPECT_EQ(boxes[i].title, "Wardline");
        }
    }

    ScriptedSmtpServer server;
    Form1* main = nullptr;

private:
    std::vector<int> m_styles;
};

// The alert mail runs first so that there is something to offer: its recipient, subject and body
// must turn up in the window, the recipient without the blanks around it in the action text.
TEST_F(SmtpTestWindowTest, AfterAnAlertTheWindowOffersItsRecipientAndTheSettings)
{
    globals().results.alertresult = "Alert activated";
    // This text must stay out of the body, which has to end with the alert result.
    globals().results.netsendresult = "not in the test body";
    failDfsWith(*main, "Send Email to:  admin@example.org ");
    ASSERT_EQ(server.connections(), 1);

    Form7& f = Form7::get();
    // Typed while the window is not yet shown, to prove that Show() overwrites it with the
    // recipient of the alert.
    f.Text4->setText("edited, then lost");
    f.Show();
    const std::int64_t now = tp().clock().localNowMs();
    EXPECT_EQ(f.Text1->Text(), "Wardline");
    EXPECT_EQ(f.Text2->Text(), "ops@wardline.test");
    EXPECT_EQ(f.Text3->Text(), "");
    EXPECT_EQ(f.Text4->Text(), "admin@example.org");
    EXPECT_EQ(f.Text5->Text(), "127.0.0.1");
    EXPECT_EQ(f.Text8->Text(), QString::number(server.port()));
    EXPECT_EQ(f.Text6->Text(), "Service Status SRV-FILE01 Dfs Stopped");
    EXPECT_EQ(f.bodyText(), SmtpMessage::alertBody(now, 3));
    EXPECT_TRUE(f.bodyText().endsWith("  Alert activated"));

    // The port box decides where the test goes.
    ScriptedSmtpServer other;
    // Only the box changes, not the settings. The first server stays at the one connection of the
    // alert, and the second gets the test mail.
    f.Text8->setText(QString::number(other.port()));
    expectBox("Email successfully sent", mb::Information);
    f.Command1_Click();
    EXPECT_EQ(other.connections(), 1);
    EXPECT_EQ(server.connections(), 1);
    checkStyles();
}

TEST_F(SmtpTestWindowTest, TheTestMailGoesAsTypedAndWritesNoSuccessLine)
{
    // Held replies move the exchange on one step at a time, so the short-lived status texts can be
    // seen between them.
    holdForEventPoints(server);
    Form7& f = shown("admin@example.org");
    f.Text1->setText("Ops Desk");
    f.Text3->setText("Admin");
    f.Text6->setText("hello");
    f.Text7->setPlainText("first\n.\nlast");
    QStringList statuses;
    // Events come far more often than the label changes, so a text is noted only when it differs
    // from the last one noted.
    onEachEvent([&] {
        if (statuses.isEmpty() || statuses.last() != f.Label1->text())
            statuses << f.Label1->text();
    });
    expectBox("Email successfully sent", mb::Information);
    f.Command1_Click();

    EXPECT_TRUE(server.message().startsWith("From: Ops Desk <ops@wardline.test>\r\nDate: "));
    EXPECT_TRUE(server.message().contains("\r\nX-Mailer: Ombrelay\r\nTo: Admin <admin@example.org>\r\n"
                                          "Subject: hello\r\n\r\nfirst\r\n.\r\nlast\r\n\r\n"));
    // message() above has the transparency dots taken off; the raw text shows that the dot line
    // really travelled as "..".
    EXPECT_TRUE(server.rawMessage().contains("\r\nfirst\r\n..\r\nlast\r\n"));
    EXPECT_EQ(statuses.first(), "Connecting...");
    EXPECT_TRUE(statuses.contains("Connected"));
    EXPECT_TRUE(statuses.contains("Sending Email"));
    EXPECT_EQ(f.Label1->text(), "Nachricht verschickt !");
    EXPECT_TRUE(newLogLines().isEmpty());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.MousePointer(), pointer::Default);
    EXPECT_FALSE(globals().mail.smtpbusy);
    checkStyles();
}

// The server does answer here, but with a refusal, so the log names an invalid response and not a
// timeout. The window itself shows only the general error.
TEST_F(SmtpTestWindowTest, AFailedTestShowsTheErrorAndLogsTheFailedWait)
{
    server.setReply("RCPT", "550 no such user\r\n");
    Form7& f = shown();
    advanceEachEvent(100);
    expectBox("Error on sending Email", mb::Critical);
    f.Command1_Click();
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::NoValidResponse});
    EXPECT_TRUE(f.Visible());
    checkStyles();
}

// valid means that the text is a port number from 1 to 65535, not that a server listens there.
struct PortCase {
    const char* text;
    bool valid;
};

// The window fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SmtpTestPortTest : public SmtpTestWindowTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(SmtpTestPortTest, APortOutsideOneTo65535FailsWithItsLogLine)
{
    const PortCase& c = GetParam();
    Form7& f = shown();
    f.Text8->setText(c.text);
    // A valid port ends only when the wait runs out, so the time has to move on with the events.
    advanceEachEvent(100);
    expectBox("Error on sending Email", mb::Critical);
    f.Command1_Click();
    const QStringList lines = newLogLines();
    ASSERT_EQ(lines.size(), 1);
    if (c.valid) {
        // Nothing listens there on loopback: the connection is refused and the wait runs out.
        EXPECT_EQ(lines[0], SmtpMessage::TimeOut);
    } else {
        EXPECT_EQ(lines[0], "Error on sending email via smtp Server : Invalid SMTP port \"" + QString(c.text) +
                                "\" (a whole number from 1 to 65535)");
    }
    EXPECT_EQ(server.connections(), 0);
    EXPECT_FALSE(globals().mail.smtpbusy);
    checkStyles();
}

INSTANTIATE_TEST_SUITE_P(Ports, SmtpTestPortTest,
                         ::testing::Values(PortCase{"0", false}, PortCase{"1", true}, PortCase{"65535", true},
                                           PortCase{"65536", false}, PortCase{"-25", false}, PortCase{"25a", false},
                                           PortCase{"2.5", false}, PortCase{"smtp", false}, PortCase{"", false}),
                         [](const ::testing::TestParamInfo<PortCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // and each must be unique: "-25" becomes "P_25" and "2.5" becomes
                             // "P2_5". The leading P also gives the empty text a name.
                             std::string name;
                             for (const char c : std::string(info.param.text))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return "P" + name;
                         });

// The list of cases is built before any window exists, so a case holds a pointer to the member,
// and the test applies it to its own window.
struct InjectedField {
    const char* name;
    TextBox* Form7::*box;
};

class SmtpTestFieldTest : public SmtpTestWindowTest, public ::testing::WithParamInterface<InjectedField> {};

TEST_P(SmtpTestFieldTest, ALineBreakInATypedFieldIsRefusedAndNothingIsSent)
{
    Form7& f = shown();
    TextBox* box = f.*GetParam().box;
    for (const char* breakText : {"\r\nRCPT TO:<evil@example.net>", "\n", "\r"}) {
        box->setText(box->Text() + breakText);
        expectBox("Line breaks are not allowed in sender, recipient, SMTP server, port and subject !",
                  mb::Information);
        f.Command1_Click();
    }
    // The refusal comes before the connection is opened, not just before the mail is sent.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(newLogLines().isEmpty());
    checkStyles();
}

INSTANTIATE_TEST_SUITE_P(Fields, SmtpTestFieldTest,
                         ::testing::Values(InjectedField{"SenderName", &Form7::Text1},
                                           InjectedField{"SenderAddress", &Form7::Text2},
                                           InjectedField{"RecipientName", &Form7::Text3},
                                           InjectedField{"RecipientAddress", &Form7::Text4},
                                           InjectedField{"Server", &Form7::Text5},
                                           InjectedField{"Port", &Form7::Text8},
                                           InjectedField{"Subject", &Form7::Text6}),
                         [](const ::testing::TestParamInfo<InjectedField>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SmtpTestWindowTest, TheSendButtonRefusesWhileBusyAndWithoutARecipient)
{
    Form7& f = shown("");
    expectBox("No email address specified !", mb::Information);
    f.Command1_Click();
    f.Text4->setText("admin@example.org");
    // Set by hand in place of a running send. The recipient is filled in first, so that the busy
    // flag is the only reason left to refuse.
    globals().mail.smtpbusy = true;
    expectBox("Still sending Last Email please wait !", mb::Information);
    f.Command1_Click();
    EXPECT_EQ(server.connections(), 0);
    checkStyles();
}

// Hiding keeps the window's instance loaded, so it can be shown again; the close box gives the
// instance up.
TEST_F(SmtpTestWindowTest, CloseHidesAndTheCloseBoxUnloads)
{
    Form7& f = shown();
    f.Command2_Click();
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(DefaultInstance<Form7>::isLoaded());
    f.Show();
    f.close();
    EXPECT_FALSE(DefaultInstance<Form7>::isLoaded());
}

TEST_F(SmtpTestWindowTest, ClosingTheWindowDuringASendLetsTheSendEndFirst)
{
    // An empty reply leaves RCPT unanswered, which holds the program in its reply wait long enough
    // for the window to be closed during it.
    server.setReply("RCPT", "");
    Form7& f = shown();
    bool closed = false;
    onEachEvent([&] {
        // The third command is RCPT, after HELO and MAIL. The flag is set before the call, so
        // events that run during close() cannot close the window a second time.
        if (!closed && server.commands().size() == 3) {
            closed = true;
            f.close();
        }
    });
    advanceEachEvent(100);
    expectBox("Error on sending Email", mb::Critical);
    f.Command1_Click();
    EXPECT_TRUE(closed);
    // The click returns only after the send has ended. By then the window is unloaded, the busy
    // flag is cleared and the timeout is logged, so the early close cut none of this short.
    EXPECT_FALSE(DefaultInstance<Form7>::isLoaded());
    EXPECT_FALSE(globals().mail.smtpbusy);
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::TimeOut});
    checkStyles();
}

} // namespace
} // namespace wl::testing
