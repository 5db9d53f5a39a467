/*
 * Sends mail over SMTP, as alerts and from a test window, one exchange at a time. sendemail and
 * SendTestMail each build a list of steps, connect, and let run() handle events until the exchange
 * is finished. Meanwhile arriving bytes go to m_replies, onReplies compares each reply code with
 * the current step, sendStep sends the next command, and finish() closes everything down. Timer1
 * limits each wait for a reply. globals().mail.smtpbusy marks the connection as taken, and
 * m_sendsOnStack keeps the window from unloading under a send still on the call stack.
 */
#include "alerts/Form7.h"

#include "alerts/Form4.h"
#include "alerts/SmtpMessage.h"
#include "alerts/SmtpServerFile.h"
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

namespace wl {

namespace {

constexpr char Title[] = "Wardline";
constexpr char InitialStatus[] = "Sending SMTP Mail......";
constexpr char StillSending[] = "Still sending Last Email please wait !";
constexpr char NoAddress[] = "No email address specified !";
constexpr char SentOk[] = "Email successfully sent";
constexpr char SendError[] = "Error on sending Email";
constexpr char NoLineBreaks[] = "Line breaks are not allowed in sender, recipient, SMTP server, port and subject !";
constexpr char NoSeparators[] = "The characters < > and , are not allowed in sender and recipient !";

// Ticks after which a reply wait gives up.
constexpr int LastWaitTick = 15;
// A whole exchange: seven reply waits of sixteen ticks, and one tick to spare.
constexpr int WholeExchangeTicks = 7 * (LastWaitTick + 1) + 1;

platform::Platform& pf()
{
    return platform::platform();
}

QString failure(const QString& reason)
{
    return QString::fromLatin1(SmtpMessage::ErrorPrefix) + reason;
}

// The connection control's words for the run-time errors it raises.
QString controlError(int number)
{
    const char* text = nullptr;
    switch (number) {
    case platform::sck::InvalidPropertyValue:
        text = "Invalid property value";
        break;
    case platform::sck::BadState:
        text = "Wrong protocol or connection state for the requested transaction or request";
        break;
    case platform::sck::InvalidOp:
        text = "Invalid operation at current state";
        break;
    default:
        text = "Connection error";
        break;
    }
    return QString::fromLatin1(text) + QStringLiteral(" (") + QString::number(number) + u')';
}

QString badPort(const QString& port)
{
    return QStringLiteral("Invalid SMTP port \"") + port + QStringLiteral("\" (a whole number from 1 to 65535)");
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
    // CRLF is reduced to LF first, or its two characters would become two breaks. A lone CR
    // follows, and then each LF becomes the CRLF that mail needs, so mixed line ends come out
    // alike.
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

    // Read at once: a wait that lets events run inside this exchange must not hold up its replies.
    const QByteArray data = Winsock1 ? Winsock1->GetData() : QByteArray();
    // Bytes that come after the exchange has ended are read and dropped.
    if (!m_exchange)
        return;
    m_replies.append(data);
    onReplies();
}

void Form7::Timer1_Timer()
{
    if (!m_exchange)
        return;
    MailSettings& mail = globals().mail;
    // Ticks 1 to 15 pass and the 16th ends the send, so each reply gets about 16 seconds.
    if (++mail.smtpwaitcount <= LastWaitTick)
        return;
    const char* line = m_replies.received() ? SmtpMessage::NoValidResponse : SmtpMessage::TimeOut;
    logLine(QString::fromLatin1(line));
    finish(false);
}

void Form7::startWait()
{
    m_replies.clear();
    m_exchange->replyRefused = false;
    globals().mail.smtpwaitcount = 0;
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
}

// Moves the exchange on by complete replies, several in one call if they arrived together. At step
// 1 a 250 after HELO raises the step to 2 and sends the mail-from line; any other code there sets
// replyRefused, later replies are taken without effect, and Timer1 ends the send.
void Form7::onReplies()
{
    while (m_exchange) {
        const QByteArray code = m_replies.takeReply();
        if (code.isEmpty())
            return;
        Exchange& x = *m_exchange;
        // The first complete reply decides the wait; a refusal lets it run out.
        if (x.replyRefused)
            continue;
        if (code != x.steps[x.step].code) {
            x.replyRefused = true;
            continue;
        }
        // Shown when the step's reply is accepted, and only for a test mail.
        if (x.steps[x.step].status && !x.alert)
            ShowStatus(QString::fromLatin1(x.steps[x.step].status));
        if (++x.step == x.steps.size()) {
            finish(true);
            return;
        }
        sendStep();
    }
}

void Form7::sendStep()
{
    const Exchange::Step& s = m_exchange->steps[m_exchange->step];
    // The wait starts before the data goes out, so a reply that comes in during the send is not
    // cleared away.
    startWait();
    if (const int error = Winsock1->SendData(s.command)) {
        finish(false, failure(controlError(error)));
        return;
    }
}

void Form7::logLine(const QString& line)
{
    // A line that cannot be written fails the send all the same.
    TextFiles::appendLine(DataFolder::path(QString::fromLatin1(datafile::JobsLog)), line);
}

// Ends an exchange on every path: accepted, timed out, send error or failed connection. The
// timeout has logged its own line, so it passes no failureLine. Setting finished is what lets
// run() leave its loop.
void Form7::finish(bool succeeded, const QString& failureLine)
{
    // Taken out first, so that a tick or data arriving during the steps below finds no exchange.
    // The caller, sendemail or SendTestMail, still holds its own share.
    const std::shared_ptr<Exchange> x = std::move(m_exchange);
    m_exchange.reset();
    Timer1->setEnabled(false);
    m_replies.clear();
    if (!failureLine.isEmpty())
        logLine(failureLine);
    if (x) {
        x->finished = true;
        x->succeeded = succeeded;
        // An alert counts as sent only when its line also reached the job log.
        if (succeeded && x->alert)
            x->succeeded = TextFiles::appendLine(DataFolder::path(QString::fromLatin1(datafile::JobsLog)),
                                                 x->sentLine)
                               .ok();
    }
    // Closed before smtpbusy falls, because connectTo refuses a connection that is not closed and
    // a waiting send may go next.
    Winsock1->Close();
    MailSettings& mail = globals().mail;
    mail.smtpbusy = false;
    // An alert set the pointer on Form4, a test mail on this window; each is put back where it was
    // set.
    if (x && x->alert) {
        Form4::get().setMousePointer(pointer::Default);
        Hide();
    } else {
        setMousePointer(pointer::Default);
    }
}

// Holds the caller while events drive the exchange. The first wait covers the server's greeting,
// and the result is read from the caller's share because finish() has let go of m_exchange.
bool Form7::run(const std::shared_ptr<Exchange>& exchange)
{
    m_exchange = exchange;
    startWait();
    while (!exchange->finished)
        pf().ui.events->WaitEvents();
    return exchange->succeeded;
}

bool Form7::waitForOtherSend()
{
    if (!globals().mail.smtpbusy)
        return true;
    int ticks = 0;
    WindowTimer tick(this, [&ticks] { ++ticks; });
    tick.setInterval(1000);
    tick.setEnabled(true);
    // The way may come free inside a later send that waits here itself: it is looked at first.
    while (globals().mail.smtpbusy) {
        // 7 waits of 16 ticks and 1 spare make 113, so the wait gives up at the 114th tick.
        if (ticks > WholeExchangeTicks)
            return false;
        pf().ui.events->WaitEvents();
    }
    return true;
}

// Returns an empty string on success, otherwise the reason. The first call that fails skips the
// rest.
QString Form7::connectTo(const QString& host, int port)
{
    if (Winsock1->State() != platform::sck::Closed)
        return QStringLiteral("The connection is still in use");
    int error = Winsock1->setLocalPort(0);
    if (!error)
        error = Winsock1->setProtocol(platform::sck::TCPProtocol);
    if (!error)
        error = Winsock1->setRemoteHost(host);
    if (!error)
        error = Winsock1->setRemotePort(port);
    if (!error)
        error = Winsock1->Connect();
    return error ? controlError(error) : QString();
}

// Each entry holds a command, the reply code that must answer it and a status for the test window.
// The first command is empty and never sent: the server speaks first with 220, and sendStep runs
// only once the step has moved on.
std::vector<Form7::Exchange::Step> Form7::steps(const QString& sender, const QString& recipient,
                                                const QByteArray& message)
{
    const QByteArray helo = "HELO " + SmtpMessage::heloName(globals().console.localcomputer) + "\r\n";
    return {
        {QByteArray(), "220", "Connected"},
        {helo, "250", "Sending Email"},
        {"mail from: " + toAnsi(sender) + "\r\n", "250", nullptr},
        {"rcpt to: " + toAnsi(recipient) + "\r\n", "250", nullptr},
        {"DATA\r\n", "354", nullptr},
        {message, "250", "Disconnecting"},
        {"quit\r\n", "221", "Nachricht verschickt !"},
    };
}

// Sends one alert mail and returns only when it has ended. The caller's address is trimmed in
// place. Every return passes through sendEnded() to balance the count raised here.
bool Form7::sendemail(QString& emailaddress)
{
    emailaddress = trimBlanks(emailaddress);
    MailSettings& mail = globals().mail;
    // Raised before the wait, since the user may close the window while events run there.
    ++m_sendsOnStack;
    if (!waitForOtherSend()) {
        logLine(failure(QStringLiteral("Still sending Last Email, this Email was not sent")));
        sendEnded();
        return false;
    }
    // These refusals come before smtpbusy is set, so finish() is not needed and the flag stays
    // untouched.
    const auto fail = [&](const QString& reason) {
        logLine(failure(reason));
        Hide();
        sendEnded();
        return false;
    };

    // The values go on command lines: a line break would add a command of its own.
    if (SmtpMessage::hasLineBreak(mail.smtpsender) || SmtpMessage::hasLineBreak(emailaddress) ||
        SmtpMessage::hasLineBreak(mail.smtpserver))
        return fail(QStringLiteral("Line break in the server, sender or recipient address, Email not sent"));
    // One address stands in each: "<", ">" or "," would add another to the envelope or the header.
    if (SmtpMessage::hasAddressSeparator(mail.smtpsender) || SmtpMessage::hasAddressSeparator(emailaddress))
        return fail(QStringLiteral("< > or , in the sender or recipient address, Email not sent"));
    if (mail.smtpport == 0)
        return fail(QStringLiteral("No valid SMTP port (a whole number from 1 to 65535)"));

    // From here on every path has to reach finish(), which clears smtpbusy.
    mail.smtpbusy = true;
    Form4::get().setMousePointer(pointer::Hourglass);
    const SmtpMessage::Moment now = SmtpMessage::now();
    auto x = std::make_shared<Exchange>();
    x->alert = true;
    x->sentLine = QString::fromLatin1(SmtpMessage::SentTo) + emailaddress;
    x->steps = steps(mail.smtpsender, emailaddress,
                     SmtpMessage::message({QString::fromLatin1(SmtpMessage::AlertMailer), mail.smtpsender,
                                           QString::fromLatin1(SmtpMessage::AlertMailer), QString(), emailaddress,
                                           SmtpMessage::alertSubject(), SmtpMessage::alertBody(now.localMs, 5)},
                                          now));
    bool result = false;
    const QString error = connectTo(mail.smtpserver, mail.smtpport);
    if (error.isEmpty()) {
        result = run(x);
    } else {
        // run() was not entered, so finish() gets the exchange here; it needs the alert flag to
        // restore Form4's pointer.
        m_exchange = x;
        finish(false, failure(error));
    }
    sendEnded();
    return result;
}

// Sends the test mail without waiting for another send: a busy connection or a forbidden character
// gives false at once, with nothing logged. A bad port or a failed connection is logged by
// finish().
bool Form7::SendTestMail(const QString& server, const QString& port, const QString& sendername,
                         const QString& senderaddress, const QString& recipientname, const QString& recipientaddress,
                         const QString& subject, const QString& body)
{
    MailSettings& mail = globals().mail;
    if (mail.smtpbusy)
        return false;
    // The body is left out because it may span lines.
    for (const QString* value : {&server, &port, &sendername, &senderaddress, &recipientname, &recipientaddress,
                                 &subject}) {
        if (SmtpMessage::hasLineBreak(*value))
            return false;
    }
    for (const QString* value : {&sendername, &senderaddress, &recipientname, &recipientaddress}) {
        if (SmtpMessage::hasAddressSeparator(*value))
            return false;
    }
    ++m_sendsOnStack;
    mail.smtpbusy = true;
    setMousePointer(pointer::Hourglass);
    auto x = std::make_shared<Exchange>();
    x->steps = steps(senderaddress, recipientaddress,
                     SmtpMessage::message({sendername, senderaddress, QString::fromLatin1(SmtpMessage::TestMailer),
                                           recipientname, recipientaddress, subject, body},
                                          SmtpMessage::now()));
    ShowStatus("Connecting...");
    bool result = false;
    const std::optional<std::uint16_t> remotePort = SmtpServerFile::port(port);
    // Text that is no valid port never reaches connectTo; its reason goes the same way as a failed
    // connection.
    const QString error = remotePort ? connectTo(server, *remotePort) : badPort(port);
    if (error.isEmpty()) {
        result = run(x);
    } else {
        m_exchange = x;
        finish(false, failure(error));
    }
    sendEnded();
    return result;
}

void Form7::sendEnded()
{
    // A send can start inside another's wait: with two on the stack the first to end leaves 1 and
    // returns, and the last one carries out the put-off unload.
    if (--m_sendsOnStack > 0)
        return;
    if (m_unloadWhenDone) {
        m_unloadWhenDone = false;
        Unload(unloadmode::FormControlMenu);
    }
}

// Puts off a close from the control menu while a send is running: the window hides now and
// sendEnded() unloads it later. Other unload modes pass.
void Form7::Form_QueryUnload(bool& cancel, int unloadMode)
{
    // The send on the call stack still needs the connection and the timer.
    if (m_sendsOnStack > 0 && unloadMode == unloadmode::FormControlMenu) {
        cancel = true;
        m_unloadWhenDone = true;
        Hide();
    }
}

// Fills the boxes from the current settings at each activation, so text typed before it is
// replaced.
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

// Tells the user the reason for each refusal; SendTestMail repeats the tests on its own but
// answers only false.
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
    for (const TextBox* box : {Text1, Text2, Text3, Text4, Text5, Text8, Text6}) {
        if (SmtpMessage::hasLineBreak(box->Text())) {
            msg.MsgBox(QString::fromLatin1(NoLineBreaks), platform::mb::Information, title);
            return;
        }
    }
    for (const TextBox* box : {Text1, Text2, Text3, Text4}) {
        if (SmtpMessage::hasAddressSeparator(box->Text())) {
            msg.MsgBox(QString::fromLatin1(NoSeparators), platform::mb::Information, title);
            return;
        }
    }
    // Returns after the exchange has ended; events run meanwhile, so another click lands in the
    // smtpbusy test above.
    const bool sent = SendTestMail(Text5->Text(), Text8->Text(), Text1->Text(), Text2->Text(), Text3->Text(),
                                   Text4->Text(), Text6->Text(), bodyText());
    if (sent)
        msg.MsgBox(QString::fromLatin1(SentOk), platform::mb::Information, title);
    else
        msg.MsgBox(QString::fromLatin1(SendError), platform::mb::Critical, title);
}

// Hiding does not touch an exchange under way; it runs on to its end.
void Form7::Command2_Click()
{
    Hide();
}

} // namespace wl
