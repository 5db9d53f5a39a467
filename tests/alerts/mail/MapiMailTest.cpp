// MAPI mail: the alert mail of a failed service and the Outlook test window.

#include "alerts/mail/MailFixture.h"

#include "alerts/Form8.h"
#include "platform/MapiSession.h"
#include "platform/ui/MessageBoxes.h"

namespace wl::testing {
namespace {

namespace mb = platform::mb;

// Sends mail through a simulated MAPI session and checks what arrives in its outbox, the log and
// the message boxes. The set-up starts the program and fills the check context with a stopped Dfs
// service, from which the subjects and texts are built. A test then writes MailProfile, if it
// needs one, and sends by the main window's subemail, by a failing check or by the button of
// Form8. The count of logged-on sessions has to be zero after a send, failed or not.
class MapiMailTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        main = &start();
        CheckContext& c = globals().check;
        c.checkserver = "SRV-FILE01";
        c.checkservicekey = "Dfs";
        c.checkstate = "Stopped";
    }
    // A pointer, since the window does not exist until SetUp has called start().
    Form1* main = nullptr;
};

TEST_F(MapiMailTest, TheAlertMailKeepsTheBlankBeforeTheAddress)
{
    writeFile("MailProfile", "Operations\r\n");
    globals().results.restartresult = "restarted";
    // The time is taken before the send and the expected text is built from it, so the comparison
    // holds only while the test clock stands still during subemail.
    const std::int64_t now = tp().clock().localNowMs();
    main->subemail(" admin@example.org");

    ASSERT_EQ(sim().outbox().size(), 1u);
    const platform::SentMail& m = sim().outbox()[0];
    EXPECT_EQ(m.profile, "Operations");
    EXPECT_EQ(m.recipient, " admin@example.org");
    EXPECT_EQ(m.subject, "Service Status  SRV-FILE01  Dfs  Stopped");
    EXPECT_EQ(QString::fromStdString(m.text), Form8::MapiAlertText(now));
    // Two blanks after the colon: one from the log text, one from the recipient, which is passed
    // on untrimmed.
    EXPECT_EQ(newLogLines(), QStringList{"Email sent to:  admin@example.org"});
    ASSERT_FALSE(tp().sound().tones().empty());
    EXPECT_EQ(tp().sound().tones()[0].frequencyHz, 1200u);
    EXPECT_EQ(tp().sound().tones()[0].durationMs, 100u);
    EXPECT_EQ(sim().mapi().loggedOnSessions(), 0);
}

struct MapiFailure {
    const char* name;
    const char* profileFile; // null: no file
    bool createFails;
    const char* recipient;
};

// Derived from MapiMailTest to get the started window and the check context, while the plain tests
// of that class are not repeated for each failure.
class MapiFailureTest : public MapiMailTest, public ::testing::WithParamInterface<MapiFailure> {};

TEST_P(MapiFailureTest, AFailureIsLoggedAndKeptAsTheLastError)
{
    const MapiFailure& c = GetParam();
    if (c.profileFile)
        writeFile("MailProfile", c.profileFile);
    sim().setMapiCreateFails(c.createFails);
    main->subemail(c.recipient);
    EXPECT_TRUE(sim().outbox().empty());
    const QStringList lines = newLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Error on sending Email: ")) << lines[0].toStdString();
    // Longer than the bare prefix, so a reason was appended; its wording is left open.
    EXPECT_GT(lines[0].size(), QString("Error on sending Email: ").size());
    EXPECT_EQ(globals().check.lasterror, lines[0]);
    // The blank recipient is the telling case: its profile and session object are good, so a
    // session was open when the send failed.
    EXPECT_EQ(sim().mapi().loggedOnSessions(), 0) << "logged off after the failure";
}

INSTANTIATE_TEST_SUITE_P(Failures, MapiFailureTest,
                         ::testing::Values(MapiFailure{"UnknownProfile", "Nobody\r\n", false, " admin@example.org"},
                                           MapiFailure{"NoSessionObject", "Operations\r\n", true, " admin@example.org"},
                                           MapiFailure{"UnresolvedRecipient", "Operations\r\n", false, "   "},
                                           MapiFailure{"NoProfileFile", nullptr, false, " admin@example.org"}),
                         [](const ::testing::TestParamInfo<MapiFailure>& info) {
                             // The name becomes part of the test name, where googletest takes
                             // letters, digits and underscores but no blanks.
                             return std::string(info.param.name);
                         });

TEST_F(MapiMailTest, TheCheckOfAFailedServiceSendsThroughMapiWhileSmtpIsNotInForce)
{
    writeFile("MailProfile", "Operations\r\n");
    globals().mail.usesmtp = false;
    // The blank after the colon of the action stays with the recipient, hence the two blanks in
    // the log line below.
    failDfsWith(*main, "Send Email to: admin@example.org");
    ASSERT_EQ(sim().outbox().size(), 1u);
    EXPECT_TRUE(newLogLines().contains("Email sent to:  admin@example.org"));
}

TEST_F(MapiMailTest, EachActivationOfTheTestWindowRefillsIt)
{
    writeFile("MailProfile", "Operations\r\n");
    globals().results.alertresult = "Alert activated";
    // Set so that its absence can be seen: the window's text stops after the alert result, the
    // third of the five.
    globals().results.netsendresult = "left out";
    Form8& f = Form8::get();
    f.Show();
    f.Text3->setText("admin@example.org");
    f.Text5->setText("typed");
    EXPECT_EQ(f.Text7->Text(), "Operations");
    // Hiding and showing again is what triggers the refill; the typed recipient and subject are
    // lost.
    f.Hide();
    f.Show();
    EXPECT_EQ(f.Text3->Text(), "");
    EXPECT_EQ(f.Text5->Text(), "Service Status  SRV-FILE01  Dfs  Stopped");
    EXPECT_EQ(f.bodyText(), Form8::MapiAlertText(tp().clock().localNowMs(), 8));
    EXPECT_TRUE(f.bodyText().endsWith("\r\nAlert activated"));
}

TEST_F(MapiMailTest, TheTestMailUsesTheProfileBoxAndReportsTheOutcome)
{
    writeFile("MailProfile", "Operations\r\n");
    Form8& f = Form8::get();
    f.Show();
    // The recipient is empty at this point too, so the message shows that the profile is checked
    // first, and that an empty box is not replaced by the name in MailProfile.
    f.Text7->setText("");
    tp().msg().expect("No Outlook Profile specified !", mb::OK);
    f.Command1_Click();
    f.Text7->setText("Operations");
    tp().msg().expect("No email address specified !", mb::OK);
    f.Command1_Click();

    f.Text3->setText("admin@example.org");
    f.Text6->setPlainText("line one\nline two");
    tp().msg().expect("Email sent to: admin@example.org", mb::OK);
    f.Command1_Click();
    ASSERT_EQ(sim().outbox().size(), 1u);
    EXPECT_EQ(sim().outbox()[0].text, "line one\r\nline two");
    EXPECT_TRUE(newLogLines().isEmpty());

    f.Text7->setText("Nobody");
    platform::AutomationError probe;
    // The same failing logon is made directly to get the simulator's error text, so the expected
    // message does not repeat its wording.
    const std::string logonError = sim().mapi().CreateSession(probe)->Logon("Nobody", false).description;
    tp().msg().expect(" Error  " + QString::number(platform::MAPI_E_LOGON_FAILED) +
                          "  occured:   " + QString::fromStdString(logonError),
                      mb::OK);
    f.Command1_Click();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.MousePointer(), pointer::Default);
    EXPECT_EQ(sim().mapi().loggedOnSessions(), 0);

    const auto& boxes = tp().msg().boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].style, mb::Information);
    EXPECT_EQ(boxes[1].style, mb::Information);
    EXPECT_EQ(boxes[2].style, mb::OKOnly);
    EXPECT_EQ(boxes[3].style, mb::Critical);
    for (const auto& box : boxes)
        EXPECT_EQ(box.title, "Wardline");
}

} // namespace
// The test mail goes to one recipient: a second address typed behind the first is refused.
TEST_F(MapiMailTest, TheTestMailRefusesASecondRecipient)
{
    writeFile("MailProfile", "Operations\r\n");
    Form8& f = Form8::get();
    f.Show();
    f.Text7->setText("Operations");
    // The first text has angle brackets and a comma, the second just a comma, which is enough for
    // a refusal.
    for (const char* recipient : {"a@x>, <evil@y", "admin@example.org, evil@y"}) {
        f.Text3->setText(recipient);
        tp().msg().expect("The characters < > and , are not allowed in the recipient !", mb::OK);
        f.Command1_Click();
    }
    EXPECT_TRUE(sim().outbox().empty());
    EXPECT_EQ(tp().msg().boxes().size(), 2u);
    EXPECT_EQ(tp().msg().boxes()[0].style, mb::Information);
}

} // namespace wl::testing
