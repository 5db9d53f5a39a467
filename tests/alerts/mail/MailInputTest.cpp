// The e-mail options and the SMTP test window driven with real input events: clicks on the check box, the
// option and the buttons, keys typed and pasted into the boxes.

#include "alerts/mail/MailFixture.h"

#include "alerts/Dialog.h"
#include "alerts/Form7.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace wl::testing {
namespace {

namespace mb = platform::mb;

// Works the options window and the SMTP test window through mouse and key events and checks what
// reaches the settings file, the message boxes and a scripted server. Box texts are replaced by
// typing or pasting, then a button is clicked, and its handler has run when the click returns. For
// that reason a message box is announced with expect() before the click that raises it. Refused
// input must leave the file as it was and open no connection.
class MailInputTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        start();
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // A check box or an option is clicked on its mark.
    static void clickMark(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }
    // Replaces the box's text as a user does: select all, then type.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Typing nothing would leave the selected old text in place, so an empty text needs the
        // Delete key.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    static void paste(QLineEdit* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(MailInputTest, TheOptionsAreTypedAndSavedWithClicks)
{
    Dialog& d = Dialog::get();
    d.Show();
    clickMark(d.Check1);
    ASSERT_TRUE(d.Check1->isChecked());
    clickMark(d.Option2);
    ASSERT_TRUE(d.Option2->isChecked());
    // The port offered before anything is typed, with no SMTPServer file present.
    EXPECT_EQ(d.Text3->Text(), "25");
    type(d.Text2, "mail.example.org");
    type(d.Text3, "4x0025");
    EXPECT_EQ(d.Text3->Text(), "0025") << "the letter emptied the box, the digits after it stay";
    type(d.Text3, "40025");
    type(d.Text4, "ops@example.org");

    type(d.Text3, "70000");
    tp().msg().expect("Please Specify a Port Nr from 1 to 65535 ! ", mb::OK);
    click(d.OKButton);
    // 70000 is above 65535, so the click saves nothing, not even the valid server and sender.
    EXPECT_FALSE(fileExists("SMTPServer"));
    EXPECT_EQ(d.Text2->Text(), "mail.example.org") << "the box came back with the window's own text";

    type(d.Text3, "40025");
    click(d.OKButton);
    // One line each for server, port and sender, in that order.
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n40025\r\nops@example.org\r\n");
    EXPECT_FALSE(d.Visible());
    // The setting in memory follows the save without a restart.
    EXPECT_EQ(globals().mail.smtpport, 40025);
}

TEST_F(MailInputTest, APastedLineBreakInTheOptionsIsNeverSaved)
{
    // Written beforehand so that an unwanted save would show as a change in the file.
    writeFile("SMTPServer", "mail.example.org\r\n25\r\nops@example.org\r\n");
    Dialog& d = Dialog::get();
    d.Show();
    paste(d.Text2, "mail.example.org\r\nevil.example.net");
    ASSERT_EQ(d.Text2->Text(), "mail.example.org\r\nevil.example.net") << "a line edit keeps a pasted line break";
    tp().msg().expect("Line breaks are not allowed in the Email Options ! ", mb::OK);
    click(d.OKButton);
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n25\r\nops@example.org\r\n");
    EXPECT_TRUE(d.Visible());
}

// Where one address stands, "<", ">" and "," would begin another: typed into the sender, they are refused.
TEST_F(MailInputTest, ASecondAddressTypedAsTheSenderIsNeverSaved)
{
    writeFile("SMTPServer", "mail.example.org\r\n25\r\nops@example.org\r\n");
    Dialog& d = Dialog::get();
    d.Show();
    for (const char* sender : {"a@x>, <evil@y", "ops@example.org,evil@y", "Ops <ops@example.org>"}) {
        type(d.Text4, sender);
        tp().msg().expect("The characters < > and , are not allowed in the sender email address ! ", mb::OK);
        click(d.OKButton);
        EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n25\r\nops@example.org\r\n") << sender;
        EXPECT_TRUE(d.Visible());
    }
    // The list grows over the whole test: one box for each sender tried.
    EXPECT_EQ(tp().msg().boxes().size(), 3u);
    EXPECT_EQ(tp().msg().boxes().back().style, mb::Exclamation);
    // The test button saves first: refused the same way, and no test window opens.
    tp().msg().expect("The characters < > and , are not allowed in the sender email address ! ", mb::OK);
    click(d.Command1);
    EXPECT_EQ(readFile("SMTPServer"), "mail.example.org\r\n25\r\nops@example.org\r\n");
}

TEST_F(MailInputTest, TheTestMailRefusesASecondAddressButNotInTheSubject)
{
    ScriptedSmtpServer server;
    useSmtp(server.port());
    Form7& f = Form7::get();
    f.Show();
    const char* refused = "The characters < > and , are not allowed in sender and recipient !";
    struct Field {
        QLineEdit* box;
        const char* text;
    };
    for (const Field& field : {Field{f.Text4, "a@x>, <evil@y"}, Field{f.Text2, "ops@x>, <evil@y"},
                               Field{f.Text1, "Ops, <evil@y>"}, Field{f.Text3, "Admin <evil@y>, x"}}) {
        // Every round first makes all four boxes valid again, so the one spoiled next is the only
        // reason for the refusal.
        type(f.Text1, "Wardline");
        type(f.Text2, "ops@wardline.test");
        type(f.Text3, "");
        type(f.Text4, "admin@example.org");
        type(field.box, field.text);
        tp().msg().expect(refused, mb::OK);
        click(f.Command1);
    }
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(tp().msg().boxes().size(), 4u);

    type(f.Text1, "Wardline");
    // The last round spoiled this box, so it has to be emptied before a mail can go.
    type(f.Text3, "");
    type(f.Text4, "admin@example.org");
    // The subject is no address, so the same characters are allowed there and arrive unchanged.
    type(f.Text6, "Re: <Dfs>, stopped");
    tp().msg().expect("Email successfully sent", mb::OK);
    click(f.Command1);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(server.message().contains("\r\nTo:  <admin@example.org>\r\nSubject: Re: <Dfs>, stopped\r\n"))
        << server.message().toStdString();
}

TEST_F(MailInputTest, TheTestMailIsTypedAndSentWithAClick)
{
    ScriptedSmtpServer server;
    useSmtp(server.port());
    Form7& f = Form7::get();
    f.Show();
    type(f.Text4, "admin@example.org");
    type(f.Text6, "typed subject");
    // type() takes a single-line box only, so the keys for the body, with Return for the line
    // break, are sent by hand.
    f.Text7->setFocus();
    QTest::keyClick(f.Text7, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.Text7, "first");
    QTest::keyClick(f.Text7, Qt::Key_Return);
    // A line holding only a dot ends the message in SMTP. It therefore travels as ".." in the raw
    // bytes, and message() gives it back as ".".
    QTest::keyClicks(f.Text7, ".");
    tp().msg().expect("Email successfully sent", mb::OK);
    click(f.Command1);
    EXPECT_TRUE(server.message().contains("Subject: typed subject\r\n\r\nfirst\r\n.\r\n")) << server.message().toStdString();
    EXPECT_TRUE(server.rawMessage().contains("\r\nfirst\r\n..\r\n"));

    paste(f.Text2, "ops@wardline.test\r\nRCPT TO:<evil@example.net>");
    tp().msg().expect("Line breaks are not allowed in sender, recipient, SMTP server, port and subject !", mb::OK);
    click(f.Command1);
    // Still the one connection of the first mail: the pasted line break is refused before
    // connecting, so the commands checked below are all from that mail.
    EXPECT_EQ(server.connections(), 1);
    for (const QByteArray& command : server.commands())
        EXPECT_FALSE(command.contains("evil")) << command.toStdString();
}

} // namespace
} // namespace wl::testing
