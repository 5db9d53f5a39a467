// The e-mail options window: its filling from MailProfile and SMTPServer, the three field states, the OK
// handler's saving, deleting and reloading, the disable question and the two test buttons.

#include "alerts/mail/MailFixture.h"

#include "alerts/Dialog.h"
#include "alerts/Form7.h"
#include "alerts/Form8.h"
#include "platform/ui/MessageBoxes.h"

#include <QDir>

namespace wl::testing {
namespace {

namespace mb = platform::mb;

// Drives the e-mail options window through its controls and handlers and checks the effect on the
// fields, the files MailProfile and SMTPServer, the mail settings in memory and the message boxes.
// Showing the window fills it from the files, so a test prepares them first. OK checks the fields,
// writes the file of the chosen transport, deletes the other one and reloads the settings; a
// refusal or an error on the way keeps the window open. An expected message is registered before
// the click that raises it.
constexpr char DisableQuestion[] =
    "Are You sure you want to disable Email function?  No Email can be send, if a service fails.\n\r"
    "If You have configured Wardline to send Email, please reconfigure Email Options.";
constexpr char SpecifySmtp[] = "Please Specify an SMTP Server and Port and sender SMTP address ! ";
// The blanks at the end belong to the expected text, as in the constant above.
constexpr char SpecifyProfile[] = "Please Specify a Email Profile !            ";

class OptionsWindowTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        main = &start();
    }

    // Show is the activation that reads the files, so whatever the window is to display has to be
    // in place before this call.
    Dialog& shown()
    {
        Dialog& d = Dialog::get();
        d.Show();
        return d;
    }

    enum State { Off, Mapi, Smtp };
    // The two option buttons follow the check box, while each transport's boxes and test button
    // follow the chosen option. In the state Off all of them are disabled, and the text boxes are
    // grey whenever they are disabled.
    static void expectState(const Dialog& d, State s)
    {
        const bool on = s != Off;
        EXPECT_EQ(d.Option1->isEnabled(), on);
        EXPECT_EQ(d.Option2->isEnabled(), on);
        EXPECT_EQ(d.Text1->isEnabled(), s == Mapi);
        EXPECT_EQ(d.Command2->isEnabled(), s == Mapi);
        EXPECT_EQ(Dialog::backColor(d.Text1), s == Mapi ? Dialog::white() : Dialog::grey());
        for (const TextBox* box : {d.Text2, d.Text3, d.Text4}) {
            EXPECT_EQ(box->isEnabled(), s == Smtp);
            EXPECT_EQ(Dialog::backColor(box), s == Smtp ? Dialog::white() : Dialog::grey());
        }
        EXPECT_EQ(d.Command1->isEnabled(), s == Smtp);
    }

    Form1* main = nullptr;
};

struct Filling {
    const char* name;
    bool profile;
    bool server;
};

class OptionsFillingTest : public OptionsWindowTest, public ::testing::WithParamInterface<Filling> {};

TEST_P(OptionsFillingTest, EachActivationFillsTheWindowFromTheFiles)
{
    const Filling& f = GetParam();
    // Spelled with a small p, unlike in the other tests: the filling is expected to find this name
    // too.
    if (f.profile)
        writeFile("Mailprofile", "Operations\r\n");
    if (f.server)
        writeFile("SMTPServer", "mail.example.org\r\n40025\r\nops@example.org\r\n");
    Dialog& d = shown();
    const bool usesmtpBefore = globals().mail.usesmtp;

    EXPECT_EQ(d.Check1->isChecked(), f.profile || f.server);
    // The server file is looked at first because it wins when both exist: the window then stands
    // on SMTP and leaves the profile box empty.
    if (f.server) {
        expectState(d, Smtp);
        EXPECT_TRUE(d.Option2->isChecked());
        EXPECT_EQ(d.Text2->Text(), "mail.example.org");
        EXPECT_EQ(d.Text3->Text(), "40025");
        EXPECT_EQ(d.Text4->Text(), "ops@example.org");
        EXPECT_EQ(d.Text1->Text(), "");
        EXPECT_EQ(globals().mail.smtpport, 40025);
    } else if (f.profile) {
        expectState(d, Mapi);
        EXPECT_TRUE(d.Option1->isChecked());
        EXPECT_EQ(d.Text1->Text(), "Operations");
        EXPECT_EQ(d.Text2->Text() + d.Text3->Text() + d.Text4->Text(), "");
    } else {
        expectState(d, Off);
        EXPECT_EQ(d.Text1->Text() + d.Text2->Text() + d.Text3->Text() + d.Text4->Text(), "");
    }
    // The profile name reaches the settings even when the server file decides what the window
    // shows.
    if (f.profile) {
        EXPECT_EQ(globals().mail.mapiprofile, "Operations");
    }
    EXPECT_EQ(globals().mail.usesmtp, usesmtpBefore) << "activation leaves the transport alone";
}

INSTANTIATE_TEST_SUITE_P(Files, OptionsFillingTest,
                         ::testing::Values(Filling{"Neither", false, false}, Filling{"MailProfile", true, false},
                                           Filling{"SMTPServer", false, true}, Filling{"Both", true, true}),
                         [](const ::testing::TestParamInfo<Filling>& info) { return std::string(info.param.name); });

// Switching does not bring back the values of the file: port 587 gives way to the default 25 and
// the server box stays empty.
TEST_F(OptionsWindowTest, TheCheckBoxAndTheOptionsSetTheFieldsAfresh)
{
    writeFile("SMTPServer", "mail.example.org\r\n587\r\nops@example.org\r\n");
    Dialog& d = shown();
    d.Check1->setChecked(false);
    expectState(d, Off);
    EXPECT_EQ(d.Text2->Text() + d.Text3->Text(), "");
    // SMTP comes back without another click on an option, because Option2 kept its choice while
    // the check box was off.
    d.Check1->setChecked(true);
    expectState(d, Smtp);
    EXPECT_EQ(d.Text2->Text(), "");
    EXPECT_EQ(d.Text3->Text(), "25");
    // Put into the box while it is disabled, to show that choosing MAPI clears it instead of
    // taking it over.
    d.Text1->setText("left over");
    d.Option1->click();
    expectState(d, Mapi);
    // The texts are joined, so one comparison with the empty string covers both boxes.
    EXPECT_EQ(d.Text1->Text() + d.Text3->Text(), "");
    d.Option2->click();
    EXPECT_EQ(d.Text3->Text(), "25");
}

TEST_F(OptionsWindowTest, ThePortBoxAdmitsOnlyNumbers)
{
    Dialog& d = shown();
    d.Check1->setChecked(true);
    d.Option2->click();
    for (const char* typed : {"2a", "x", "-", "2 5x"}) {
        // The box reacts to the change of its text: anything that does not read as a number
        // empties it completely, not just the wrong characters.
        d.Text3->setText(typed);
        EXPECT_EQ(d.Text3->Text(), "") << typed;
    }
    // The box asks only for a number; that a port must be whole is checked by the OK handler,
    // which refuses this same text in the port cases below.
    d.Text3->setText("2.5");
    EXPECT_EQ(d.Text3->Text(), "2.5") << "it reads as a number";
}

struct OkPort {
    const char* text;
    std::uint16_t port; // 0: refused
};

class OptionsPortTest : public OptionsWindowTest, public ::testing::WithParamInterface<OkPort> {};

TEST_P(OptionsPortTest, OkSavesOnlyAWholePortFromOneTo65535)
{
    const OkPort& c = GetParam();
    // Gives the window a profile to start from, so the check box is already on, and gives OK a
    // file to delete on success.
    writeFile("MailProfile", "Operations\r\n");
    Dialog& d = shown();
    d.Option2->click();
    d.Text2->setText("mail.example.org");
    d.Text3->setText(c.text);
    d.Text4->setText("ops@example.org");
    // Read back after the box has had its say. 25a has emptied it, so OK reports a missing field;
    // 0, -25, 2.5 and 65536 are still there and get the message about the range.
    const bool typedAsNumber = !d.Text3->Text().isEmpty();
    if (c.port == 0) {
        tp().msg().expect(typedAsNumber ? "Please Specify a Port Nr from 1 to 65535 ! " : SpecifySmtp, mb::OK);
    }
    d.OKButton_Click();
    if (c.port == 0) {
        EXPECT_FALSE(fileExists("SMTPServer"));
        EXPECT_EQ(readFile("MailProfile"), "Operations\r\n") << "a refused field leaves both files";
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(tp().msg().boxes().back().style, mb::Exclamation);
        return;
    }
    // The port is saved as typed, and the profile file goes once SMTP is saved.
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n" + QByteArray(c.text) + "\r\nops@example.org\r\n");
    EXPECT_FALSE(fileExists("MailProfile"));
    EXPECT_EQ(globals().mail.smtpport, c.port);
    EXPECT_TRUE(globals().mail.usesmtp);
    EXPECT_FALSE(d.Visible());
}

// The values sit on the edges: 0 and 1 below, 65535 and 65536 above, and 32767 and 32768 where a
// signed 16-bit number would end.
INSTANTIATE_TEST_SUITE_P(Ports, OptionsPortTest,
                         ::testing::Values(OkPort{"0", 0}, OkPort{"1", 1}, OkPort{"25", 25}, OkPort{"32767", 32767},
                                           OkPort{"32768", 32768}, OkPort{"40025", 40025}, OkPort{"65535", 65535},
                                           OkPort{"65536", 0}, OkPort{"-25", 0}, OkPort{"25a", 0},
                                           OkPort{"2.5", 0}),
                         [](const ::testing::TestParamInfo<OkPort>& info) {
                             // Characters that are not allowed in a test name become underscores:
                             // -25 gives P_25, 2.5 gives P2_5. The results must stay distinct,
                             // since googletest refuses duplicate names.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             for (const char c : std::string(info.param.text))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return "P" + name;
                         });

struct OptionsField {
    const char* name;
    bool mapi;
    // A pointer to a member, since the cases are set up before there is a window; the test applies
    // it to its own Dialog.
    TextBox* Dialog::*box;
};

class OptionsFieldTest : public OptionsWindowTest, public ::testing::WithParamInterface<OptionsField> {};

TEST_P(OptionsFieldTest, ALineBreakInAFieldIsRefusedAndBothFilesStay)
{
    const OptionsField& c = GetParam();
    // The file of the other transport is written, the one a successful OK would delete, so that
    // its survival shows the refusal came before any change.
    writeFile(c.mapi ? "SMTPServer" : "MailProfile",
              c.mapi ? "mail.example.org\r\n25\r\nops@example.org\r\n" : "Operations\r\n");
    const QByteArray before = readFile(c.mapi ? "SMTPServer" : "MailProfile");
    Dialog& d = shown();
    if (c.mapi) {
        d.Option1->click();
        d.Text1->setText("Operations");
    } else {
        // The port is not set here: choosing SMTP has already put 25 into its box.
        d.Option2->click();
        d.Text2->setText("mail.example.org");
        d.Text4->setText("ops@example.org");
    }
    TextBox* box = d.*c.box;
    // For the port this makes 25, a line break and evil, which is no number, so the box empties
    // itself. The 25 with a line break at its end, set instead, still reads as a number and stays.
    box->setText(box->Text() + "\r\nevil");
    if (box->Text().isEmpty()) {
        // The port box has emptied itself: no number.
        box->setText("25\r\n");
    }
    // Makes sure the break is really in the box; without it the refusal below would not be tested.
    ASSERT_TRUE(box->Text().contains('\n'));
    tp().msg().expect("Line breaks are not allowed in the Email Options ! ", mb::OK);
    d.OKButton_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, mb::Exclamation);
    EXPECT_EQ(readFile(c.mapi ? "SMTPServer" : "MailProfile"), before);
    EXPECT_FALSE(fileExists(c.mapi ? "MailProfile" : "SMTPServer"));
    EXPECT_TRUE(d.Visible());
}

INSTANTIATE_TEST_SUITE_P(Fields, OptionsFieldTest,
                         ::testing::Values(OptionsField{"Profile", true, &Dialog::Text1},
                                           OptionsField{"Server", false, &Dialog::Text2},
                                           OptionsField{"Port", false, &Dialog::Text3},
                                           OptionsField{"Sender", false, &Dialog::Text4}),
                         [](const ::testing::TestParamInfo<OptionsField>& info) {
                             return std::string(info.param.name);
                         });

// The order in the OK handler is what counts here: the profile file may go only after the server
// file has been written, or a failed write would leave neither.
TEST_F(OptionsWindowTest, AFileThatCannotBeWrittenIsReportedAndTheOtherFileStays)
{
    writeFile("MailProfile", "Operations\r\n");
    // A folder where the file should be: not even root can write it.
    ASSERT_TRUE(QDir(folder()).mkdir("SMTPServer"));
    Dialog& d = shown();
    d.Option2->click();
    d.Text2->setText("mail.example.org");
    d.Text4->setText("ops@example.org");
    // Matched by its fixed parts, because the number and the text of the error depend on the
    // system.
    tp().msg().expectMatching([](const QString& p) { return p.startsWith(" Error  ") && p.contains("  occured:   "); },
                              "the write error", mb::OK);
    d.OKButton_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, mb::Critical);
    EXPECT_EQ(readFile("MailProfile"), "Operations\r\n");
    EXPECT_TRUE(d.Visible());
}

TEST_F(OptionsWindowTest, OkWithSmtpSavesDeletesTheProfileAndReloads)
{
    writeFile("MailProfile", "Operations\r\n");
    // Set against the outcome, so that the later true can come only from the reload.
    globals().mail.usesmtp = false;
    Dialog& d = shown();
    d.Option2->click();
    d.Text2->setText("mail.example.org");
    d.Text3->setText("25");
    d.Text4->setText("ops@example.org");
    d.OKButton_Click();
    EXPECT_FALSE(fileExists("MailProfile"));
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n25\r\nops@example.org\r\n");
    // A reference to the settings themselves, not a copy.
    const MailSettings& mail = globals().mail;
    EXPECT_TRUE(mail.usesmtp);
    EXPECT_EQ(mail.smtpserver, "mail.example.org");
    EXPECT_EQ(mail.smtpport, 25);
    EXPECT_EQ(mail.smtpsender, "ops@example.org");
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.MousePointer(), pointer::Default);
}

TEST_F(OptionsWindowTest, SwitchingToMapiWithAnEmptyProfileKeepsTheServerFile)
{
    writeFile("SMTPServer", "mail.example.org\r\n25\r\nops@example.org\r\n");
    MailSettings& mail = globals().mail;
    // Memory is set by hand to agree with the file; after the refusal the same values show that OK
    // stopped before reloading.
    mail.usesmtp = true;
    mail.smtpserver = "mail.example.org";
    Dialog& d = shown();
    d.Option1->click();
    tp().msg().expect(SpecifyProfile, mb::OK);
    d.OKButton_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, mb::Exclamation);
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n25\r\nops@example.org\r\n");
    EXPECT_FALSE(fileExists("MailProfile"));
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(mail.usesmtp) << "nothing reloaded";
    EXPECT_EQ(mail.smtpserver, "mail.example.org");

    // A profile typed now: the server file goes once the profile file is written.
    d.Text1->setText("Operations");
    d.OKButton_Click();
    EXPECT_EQ(readFile("MailProfile"), "Operations\r\n");
    EXPECT_FALSE(fileExists("SMTPServer"));
    EXPECT_FALSE(mail.usesmtp);
}

// No message is expected here: the simulator accepts the profile Operations, so the logon test
// passes and the window closes.
TEST_F(OptionsWindowTest, OkWithMapiWritesTheProfileAndTestsItsLogon)
{
    Dialog& d = shown();
    d.Check1->setChecked(true);
    d.Option1->click();
    d.Text1->setText("Operations");
    // Starts on SMTP, so that the change to false shows the reload.
    globals().mail.usesmtp = true;
    d.OKButton_Click();
    EXPECT_EQ(readFile("MailProfile"), "Operations\r\n");
    EXPECT_FALSE(globals().mail.usesmtp);
    EXPECT_EQ(globals().mail.mapiprofile, "Operations");
    EXPECT_FALSE(d.Visible());
}

// The profile is written before its logon is tried, so the rejected name stays in the file. The
// reload is skipped, and testmailpending remains set, whereas the successful SMTP test further
// down ends with it cleared.
TEST_F(OptionsWindowTest, ARejectedProfileIsReportedAndKeepsTheWindowAndTheTestMark)
{
    Dialog& d = shown();
    d.Check1->setChecked(true);
    d.Option1->click();
    d.Text1->setText("Nobody");
    globals().mail.usesmtp = true;
    // Only the frame of the message is fixed; the error text between prefix and line ends is left
    // to the simulator.
    tp().msg().expectMatching([](const QString& p) { return p.startsWith("Error : ") && p.endsWith("\n\r\n\r"); },
                              "the log-on error", mb::OK);
    d.Command2_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, mb::Critical);
    EXPECT_EQ(readFile("MailProfile"), "Nobody\r\n");
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(globals().mail.usesmtp) << "nothing reloaded";
    EXPECT_TRUE(globals().mail.testmailpending);
    EXPECT_TRUE(Form8::get().Visible()) << "the test window opens all the same";
}

TEST_F(OptionsWindowTest, OkReportsAMissingSessionObjectAndKeepsTheWindow)
{
    sim().setMapiCreateFails(true);
    Dialog& d = shown();
    d.Check1->setChecked(true);
    d.Option1->click();
    d.Text1->setText("Operations");
    globals().mail.usesmtp = true;
    // The prefix has 8 characters and the line ends after the text, as in the test above, have 4,
    // so more than 12 means that there is an error text between them.
    tp().msg().expectMatching([](const QString& p) { return p.startsWith("Error : ") && p.size() > 12; },
                              "no session object", mb::OK);
    d.OKButton_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, mb::Critical);
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(globals().mail.usesmtp) << "nothing reloaded";
    EXPECT_EQ(sim().mapi().loggedOnSessions(), 0);
}

struct Disable {
    const char* name;
    bool profile;
    bool server;
    // The button the question is answered with, mb::OK or mb::Cancel.
    int answer;
};

class OptionsDisableTest : public OptionsWindowTest, public ::testing::WithParamInterface<Disable> {};

TEST_P(OptionsDisableTest, ClearingTheCheckBoxAsksBeforeDeleting)
{
    const Disable& c = GetParam();
    if (c.profile)
        writeFile("MailProfile", "Operations\r\n");
    if (c.server)
        writeFile("SMTPServer", "mail.example.org\r\n25\r\nops@example.org\r\n");
    // The transport in memory is set to match the files; the check at the end shows that disabling
    // does not touch it.
    globals().mail.usesmtp = c.server;
    Dialog& d = shown();
    // Clearing the box deletes nothing yet; the question comes with OK.
    d.Check1->setChecked(false);
    tp().msg().expect(DisableQuestion, c.answer);
    d.OKButton_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, mb::OKCancel | mb::Question);

    const bool ok = c.answer == mb::OK;
    // One question for both files.
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
    // A file is still there only if it existed and the question was cancelled. In BothConfirmed
    // both are gone after the single question.
    EXPECT_EQ(fileExists("MailProfile"), c.profile && !ok);
    EXPECT_EQ(fileExists("SMTPServer"), c.server && !ok);
    EXPECT_EQ(d.Visible(), !ok);
    EXPECT_EQ(d.MousePointer(), pointer::Default);
    EXPECT_EQ(globals().mail.usesmtp, c.server) << "the transport in memory stays";
}

INSTANTIATE_TEST_SUITE_P(Answers, OptionsDisableTest,
                         ::testing::Values(Disable{"ProfileConfirmed", true, false, mb::OK},
                                           Disable{"ServerConfirmed", false, true, mb::OK},
                                           Disable{"BothConfirmed", true, true, mb::OK},
                                           Disable{"ProfileCancelled", true, false, mb::Cancel},
                                           Disable{"BothCancelled", true, true, mb::Cancel},
                                           Disable{"ServerCancelled", false, true, mb::Cancel}),
                         [](const ::testing::TestParamInfo<Disable>& info) { return std::string(info.param.name); });

TEST_F(OptionsWindowTest, OkWithoutAnythingToSaveClosesOrAsksForWhatIsMissing)
{
    Dialog& d = shown();
    d.OKButton_Click();
    EXPECT_FALSE(d.Visible()) << "e-mail off and no file: closed without a question";

    d.Show();
    // The check box alone chooses no transport when there were no files, so OK asks for an option
    // first.
    d.Check1->setChecked(true);
    tp().msg().expect("Please select an Option to send Email !            ", mb::OK);
    d.OKButton_Click();
    d.Option2->click();
    // The port is 25 by default and the server is given, so the empty sender alone brings the
    // message.
    d.Text2->setText("mail.example.org");
    tp().msg().expect(SpecifySmtp, mb::OK);
    d.OKButton_Click();
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(fileExists("SMTPServer"));
    for (const auto& box : tp().msg().boxes()) {
        EXPECT_EQ(box.style, mb::Exclamation);
        EXPECT_EQ(box.title, "Wardline");
    }
}

TEST_F(OptionsWindowTest, TheSmtpTestButtonSavesKeepsTheWindowAndOpensTheTestWindow)
{
    Dialog& d = shown();
    d.Check1->setChecked(true);
    d.Option2->click();
    d.Text2->setText("mail.example.org");
    // The first click has to fail on the missing sender; neither the test window nor the pending
    // mark may come of it.
    d.Text4->setText("");
    tp().msg().expect(SpecifySmtp, mb::OK);
    d.Command1_Click();
    EXPECT_FALSE(DefaultInstance<Form7>::isLoaded());
    EXPECT_FALSE(globals().mail.testmailpending);

    d.Text4->setText("ops@example.org");
    // Unlike OK, the test button leaves the options window open after saving, and the pending mark
    // is cleared again by the end of the click.
    d.Command1_Click();
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n25\r\nops@example.org\r\n");
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(globals().mail.testmailpending);
    Form7& f7 = Form7::get();
    EXPECT_TRUE(f7.Visible());
    EXPECT_EQ(f7.Text5->Text(), "mail.example.org") << "filled from the reloaded settings";

    // Back in the options window: refilled from the file just written, edits lost.
    d.Text2->setText("typed");
    // Both windows are hidden first, so that Show is a new activation and reads the file again.
    f7.Hide();
    d.Hide();
    d.Show();
    EXPECT_EQ(d.Text2->Text(), "mail.example.org");
}

TEST_F(OptionsWindowTest, CancelHidesWithoutSaving)
{
    writeFile("MailProfile", "Operations\r\n");
    bool setupAlertHidden = false;
    // The hook is shared by the whole process, so the installed one is copied here and put back
    // below. The replacement refers to a local variable and must not outlive this test.
    const std::function<void()> installed = Dialog::hideSetupAlert();
    Dialog::hideSetupAlert() = [&] { setupAlertHidden = true; };
    Dialog& d = shown();
    d.Text1->setText("Other");
    d.CancelButton_Click();
    Dialog::hideSetupAlert() = installed;
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(setupAlertHidden);
    // The edit in the box reached neither the file nor a message: Cancel asks nothing.
    EXPECT_EQ(readFile("MailProfile"), "Operations\r\n");
}

} // namespace
} // namespace wl::testing
