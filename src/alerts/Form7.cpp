#include "alerts/Form7.h"

#include "alerts/Form4.h"
#include "alerts/SmtpMessage.h"
#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "common/Val.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace wl {

namespace {

constexpr char Title[] = "Wardline";
constexpr char InitialStatus[] = "Sending SMTP Mail......";
constexpr char StillSending[] = "Still sending Last Email please wait !";
constexpr char NoAddress[] = "No email address specified !";
constexpr char SentOk[] = "Email successfully sent";
constexpr char SendError[] = "Error on sending Email";

constexpr int TypeMismatch = 13;
constexpr int Overflow = 6;
// Ticks after which a reply wait gives up.
constexpr int LastWaitTick = 15;


platform::Platform& pf()
{
    return platform::platform();
}

// The port box as the toolkit turns a text into a whole number: 0 or the run-time error.
int portNumber(const QString& text, int& port)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return TypeMismatch;
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max())
        return Overflow;
    port = static_cast<int>(rounded);
    return 0;
}

// The name this computer gives in its greeting: servers refuse a greeting without one.
QByteArray heloCommand()
{
    QString name = globals().console.localcomputer.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("localhost");
    return "HELO " + toAnsi(name) + "\r\n";
}

TextBox* addBox(QGridLayout* grid, int row, const char* label, QWidget* parent)
{
    grid->addWidget(new QLabel(QString::fromLatin1(label), parent), row, 0);
    auto* box = new TextBox(parent);
    grid->addWidget(box, row, 1);
    return box;
}

} // namespace

Form7::Form7()
{
    buildWindow();
    Timer1 = new WindowTimer(this, [this] { Timer1_Timer(); });
    Winsock1 = pf().ui.tcp->create();
    Winsock1->setDataArrival([this](qint64 bytes) { Winsock1_DataArrival(bytes); });
}

Form7::~Form7()
{
    if (Winsock1)
        Winsock1->setDataArrival({});
}

void Form7::buildWindow()
{
    setWindowTitle("Test SMTP eMail");
    auto* root = new QVBoxLayout(this);

    Frame1 = new QGroupBox("Sender:", this);
    auto* sender = new QGridLayout(Frame1);
    Text1 = addBox(sender, 0, "Name:", Frame1);
    Text2 = addBox(sender, 1, "Email:", Frame1);
    Frame2 = new QGroupBox("Recipient:", this);
    auto* recipient = new QGridLayout(Frame2);
    Text3 = addBox(recipient, 0, "Name:", Frame2);
    Text4 = addBox(recipient, 1, "Email:", Frame2);
    auto* people = new QHBoxLayout;
    people->addWidget(Frame1);
    people->addWidget(Frame2);
    root->addLayout(people);

    Frame3 = new QGroupBox("SMTP Server:", this);
    auto* server = new QHBoxLayout(Frame3);
    Text5 = new TextBox(Frame3);
    server->addWidget(Text5, 1);
    server->addWidget(new QLabel("Port:", Frame3));
    Text8 = new TextBox(Frame3);
    Text8->setMaximumWidth(70);
    server->addWidget(Text8);
    root->addWidget(Frame3);

    Frame4 = new QGroupBox("Subject:", this);
    auto* subject = new QGridLayout(Frame4);
    Text6 = addBox(subject, 0, "Subject text:", Frame4);
    root->addWidget(Frame4);

    Frame5 = new QGroupBox("Body:", this);
    auto* body = new QVBoxLayout(Frame5);
    body->addWidget(new QLabel("Body text:", Frame5));
    Text7 = new QPlainTextEdit(Frame5);
    body->addWidget(Text7);
    root->addWidget(Frame5, 1);

    auto* bottom = new QHBoxLayout;
    Label1 = new QLabel(QString::fromLatin1(InitialStatus), this);
    bottom->addWidget(Label1, 1);
    Command1 = new QPushButton("&Send Email", this);
    Command2 = new QPushButton("&Close", this);
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    root->addLayout(bottom);
    resize(560, 520);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

QString Form7::bodyText() const
{
    QString text = Text7->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

void Form7::ShowStatus(const QString& text)
{
    Label1->setText(text);
    Label1->repaint();
}

void Form7::Winsock1_DataArrival(qint64 /*bytesTotal*/)
{
    pf().ui.events->DoEvents();
    if (Winsock1)
        globals().mail.smtpreply = fromAnsi(Winsock1->GetData());
}

void Form7::Timer1_Timer()
{
    pf().ui.events->DoEvents();
    ++globals().mail.smtpwaitcount;
}

bool Form7::SmtpResponse(const QString& code)
{
    MailSettings& mail = globals().mail;
    mail.smtpwaitcount = 0;
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
    bool result = true;
    while (mail.smtpreply.left(3) != code) {
        pf().ui.events->DoEvents();
        if (mail.smtpwaitcount > LastWaitTick) {
            const char* line = mail.smtpreply.isEmpty() ? SmtpMessage::TimeOut : SmtpMessage::NoValidResponse;
            // A line that cannot be written fails the send all the same.
            TextFiles::appendLine(DataFolder::path(QString::fromLatin1(datafile::JobsLog)), QString::fromLatin1(line));
            result = false;
            break;
        }
    }
    mail.smtpreply.clear();
    Timer1->setEnabled(false);
    return result;
}

int Form7::connectTo(const QString& host, int port)
{
    if (const int error = Winsock1->setProtocol(platform::sck::TCPProtocol))
        return error;
    if (const int error = Winsock1->setRemoteHost(host))
        return error;
    if (const int error = Winsock1->setRemotePort(port))
        return error;
    return Winsock1->Connect();
}

bool Form7::sendAndWait(const QByteArray& command, const char* code)
{
    // A refused send is a run-time error: no log line, the exchange ends.
    if (Winsock1->SendData(command) != 0)
        return false;
    return SmtpResponse(QString::fromLatin1(code));
}

bool Form7::SmtpDialogue(const Exchange& x)
{
    auto status = [&](const char* text) {
        if (x.showStatus)
            ShowStatus(QString::fromLatin1(text));
    };
    if (!SmtpResponse(QStringLiteral("220")))
        return false;
    status("Connected");
    if (!sendAndWait(heloCommand(), "250"))
        return false;
    status("Sending Email");
    if (!sendAndWait("mail from: " + toAnsi(x.senderAddress) + "\r\n", "250"))
        return false;
    if (!sendAndWait("rcpt to: " + toAnsi(x.recipientAddress) + "\r\n", "250"))
        return false;
    if (!sendAndWait("DATA\r\n", "354"))
        return false;
    if (!sendAndWait(x.message, "250"))
        return false;
    status("Disconnecting");
    if (!sendAndWait("quit\r\n", "221"))
        return false;
    status("Nachricht verschickt !");
    return true;
}

bool Form7::sendemail(QString& emailaddress)
{
    emailaddress = trimBlanks(emailaddress);
    MailSettings& mail = globals().mail;
    if (mail.smtpbusy)
        return false;
    mail.smtpbusy = true;
    m_sending = true;
    Form4::get().setMousePointer(pointer::Hourglass);

    bool result = false;
    if (Winsock1->State() == platform::sck::Closed && Winsock1->setLocalPort(0) == 0) {
        const std::int64_t now = DateText::now();
        Exchange x;
        x.senderAddress = mail.smtpsender;
        x.recipientAddress = emailaddress;
        x.message = SmtpMessage::message({QString::fromLatin1(SmtpMessage::AlertMailer), mail.smtpsender,
                                          QString::fromLatin1(SmtpMessage::AlertMailer), QString(), emailaddress,
                                          SmtpMessage::alertSubject(), SmtpMessage::alertBody(now, 5)},
                                         now);
        if (connectTo(mail.smtpserver, mail.smtpport) == 0 && SmtpDialogue(x)) {
            const QString line = QString::fromLatin1(SmtpMessage::SentTo) + emailaddress;
            result = TextFiles::appendLine(DataFolder::path(QString::fromLatin1(datafile::JobsLog)), line).ok();
        }
    }

    mail.smtpbusy = false;
    Winsock1->Close();
    Form4::get().setMousePointer(pointer::Default);
    Hide();
    sendEnded();
    return result;
}

bool Form7::SendTestMail(const QString& server, const QString& port, const QString& sendername,
                         const QString& senderaddress, const QString& recipientname, const QString& recipientaddress,
                         const QString& subject, const QString& body)
{
    MailSettings& mail = globals().mail;
    if (mail.smtpbusy)
        return false;
    mail.smtpbusy = true;
    m_sending = true;
    setMousePointer(pointer::Hourglass);

    bool result = false;
    if (Winsock1->State() == platform::sck::Closed && Winsock1->setLocalPort(0) == 0) {
        Exchange x;
        x.senderAddress = senderaddress;
        x.recipientAddress = recipientaddress;
        x.message = SmtpMessage::message({sendername, senderaddress, QString::fromLatin1(SmtpMessage::TestMailer),
                                          recipientname, recipientaddress, subject, body},
                                         DateText::now());
        x.showStatus = true;
        ShowStatus("Connecting...");
        int remotePort = 0;
        if (portNumber(port, remotePort) == 0 && connectTo(server, remotePort) == 0)
            result = SmtpDialogue(x);
    }

    mail.smtpbusy = false;
    Winsock1->Close();
    setMousePointer(pointer::Default);
    sendEnded();
    return result;
}

void Form7::sendEnded()
{
    m_sending = false;
    if (m_unloadWhenDone) {
        m_unloadWhenDone = false;
        Unload(unloadmode::FormControlMenu);
    }
}

void Form7::Form_QueryUnload(bool& cancel, int unloadMode)
{
    // The send on the call stack still needs the connection and the timer.
    if (m_sending && unloadMode == unloadmode::FormControlMenu) {
        cancel = true;
        m_unloadWhenDone = true;
        Hide();
    }
}

void Form7::Form_Activate()
{
    const MailSettings& mail = globals().mail;
    const CheckContext& c = globals().check;
    const std::int64_t now = DateText::now();
    Text1->setText(QString::fromLatin1(SmtpMessage::AlertMailer));
    Text2->setText(mail.smtpsender);
    Text3->setText(QString());
    Text4->setText(trimBlanks(c.emailrecipient));
    Text6->setText(SmtpMessage::alertSubject());
    Text7->setPlainText(SmtpMessage::alertBody(now, 3));
    Text5->setText(mail.smtpserver);
    Text8->setText(QString::number(mail.smtpport));
}

void Form7::Command1_Click()
{
    platform::IMessageBoxes& msg = *pf().ui.msg;
    const QString title = QString::fromLatin1(Title);
    if (globals().mail.smtpbusy) {
        msg.MsgBox(QString::fromLatin1(StillSending), platform::mb::Information, title);
        return;
    }
    if (Text4->Text().isEmpty()) {
        msg.MsgBox(QString::fromLatin1(NoAddress), platform::mb::Information, title);
        return;
    }
    const bool sent = SendTestMail(Text5->Text(), Text8->Text(), Text1->Text(), Text2->Text(), Text3->Text(),
                                   Text4->Text(), Text6->Text(), bodyText());
    if (sent)
        msg.MsgBox(QString::fromLatin1(SentOk), platform::mb::Information, title);
    else
        msg.MsgBox(QString::fromLatin1(SendError), platform::mb::Critical, title);
}

void Form7::Command2_Click()
{
    Hide();
}

} // namespace wl
