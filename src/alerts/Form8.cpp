/*
 * Provides a window for sending one mail by hand, and builds the alert's subject and body from the
 * global check context and action results. The constructor lays out the controls, and each
 * activation refills the boxes from the globals, so a send starts from the current check. The send
 * button checks the boxes and then calls testoutlookmail, which hands their texts to
 * sendMapiMessage and shows the outcome.
 */
#include "alerts/Form8.h"

#include "alerts/MapiMail.h"
#include "alerts/SmtpMessage.h"
#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "console/Form1.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace wl {

namespace {

constexpr char Title[] = "Wardline";
constexpr char NoProfile[] = "No Outlook Profile specified !";
constexpr char NoAddress[] = "No email address specified !";
constexpr char NoSeparators[] = "The characters < > and , are not allowed in the recipient !";

platform::Platform& pf()
{
    return platform::platform();
}

// The box ends up owned by the new frame, whatever parent it was created with; box must not be
// null, since it is reparented here.
QGroupBox* labelledFrame(const char* caption, const char* label, QWidget* box, QWidget* parent)
{
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    auto* grid = new QGridLayout(frame);
    // Level with a one-line box, at the top of the body's box.
    const Qt::Alignment level = qobject_cast<QPlainTextEdit*>(box) ? Qt::AlignTop : Qt::AlignVCenter;
    grid->addWidget(new QLabel(QString::fromLatin1(label), frame), 0, 0, level);
    box->setParent(frame);
    grid->addWidget(box, 0, 1);
    return frame;
}

} // namespace

Form8::Form8()
{
    buildWindow();
}

Form8::~Form8() = default;

// Sets the control pointers, which have no initial value, so the constructor must run this before
// any handler touches them.
void Form8::buildWindow()
{
    setWindowTitle("Test Outlook eMail");
    auto* root = new QVBoxLayout(this);
    Text7 = new TextBox(this);
    Frame1 = labelledFrame("Outlook Profile:", "Profile Name:", Text7, this);
    root->addWidget(Frame1);
    Text3 = new TextBox(this);
    Frame2 = labelledFrame("Recipient:", "Email Address:", Text3, this);
    root->addWidget(Frame2);
    Text5 = new TextBox(this);
    Frame3 = labelledFrame("Subject:", "Subject text:", Text5, this);
    root->addWidget(Frame3);
    Text6 = new QPlainTextEdit(this);
    Frame4 = labelledFrame("Body:", "Body text:", Text6, this);
    // Only the body frame has a stretch factor, so it takes the extra height when the window
    // grows.
    root->addWidget(Frame4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = new QPushButton("&Send Email", this);
    Command2 = new QPushButton("&Close", this);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    root->addLayout(buttons);
    resize(520, 480);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

QString Form8::MapiAlertSubject()
{
    const CheckContext& c = globals().check;
    return QStringLiteral("Service Status") + QStringLiteral("  ") + c.checkserver + QStringLiteral("  ") +
           c.checkservicekey + QStringLiteral("  ") + c.checkstate;
}

QString Form8::MapiAlertText(std::int64_t localMs, int lineCount)
{
    const CheckContext& c = globals().check;
    const ActionResults& r = globals().results;
    // The order matters because lineCount cuts from the end: 8 keeps the four context lines, the
    // empty line and the restart, program and alert results. A result that is empty still takes up
    // its line.
    const QStringList lines = {
        QStringLiteral("Wardline has noticed that"),
        QStringLiteral("on: ") + DateText::date(localMs) + QStringLiteral("  at: ") + DateText::time(localMs),
        QStringLiteral("the Service:  ") + c.checkservicekey,
        QStringLiteral("on Computer: ") + c.checkserver + QStringLiteral(" is ") + c.checkstate + u'.',
        QString(),
        r.restartresult,
        r.startprogramresult,
        r.alertresult,
        r.netsendresult,
        r.playsoundresult,
    };
    // A lineCount above ten is harmless: mid() then returns the ten lines there are.
    return lines.mid(0, lineCount).join(QStringLiteral("\r\n"));
}

QString Form8::bodyText() const
{
    QString text = Text6->toPlainText();
    // CR LF pairs are folded first; if lone CRs were replaced before them, one pair would become
    // two line ends. For example "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

void Form8::Form_Activate()
{
    Text3->setFocus();
    MailSettings& mail = globals().mail;
    // A missing or empty file leaves the profile in memory.
    const LinesRead read = TextFiles::readLines(DataFolder::path(QString::fromLatin1(datafile::MailProfile)), 1);
    if (!read.lines.isEmpty())
        mail.mapiprofile = read.lines[0];
    // Earlier contents of the boxes are dropped on each activation: the recipient has to be typed
    // again, and an edited subject or body gives way to fresh text.
    Text3->setText(QString());
    Text5->setText(MapiAlertSubject());
    Text7->setText(mail.mapiprofile);
    Text6->setPlainText(MapiAlertText(DateText::now(), 8));
}

void Form8::Command1_Click()
{
    // The checks stop at the first one that fails, so one click shows at most one of these
    // messages. testoutlookmail repeats none of them and relies on this order.
    if (Text7->Text().isEmpty()) {
        pf().ui.msg->MsgBox(QString::fromLatin1(NoProfile), platform::mb::Information, QString::fromLatin1(Title));
        return;
    }
    if (Text3->Text().isEmpty()) {
        pf().ui.msg->MsgBox(QString::fromLatin1(NoAddress), platform::mb::Information, QString::fromLatin1(Title));
        return;
    }
    // The mail goes to this one recipient.
    if (SmtpMessage::hasAddressSeparator(Text3->Text())) {
        pf().ui.msg->MsgBox(QString::fromLatin1(NoSeparators), platform::mb::Information, QString::fromLatin1(Title));
        return;
    }
    testoutlookmail();
}

void Form8::testoutlookmail()
{
    setMousePointer(pointer::Hourglass);
    globals().console.datapath = Form1::get().Text7->Text();
    platform::MapiMessage m;
    // The message holds byte strings, so each text goes through toAnsi; the error description
    // comes back through fromAnsi for the same reason.
    m.subject = toAnsi(Text5->Text()).toStdString();
    m.text = toAnsi(bodyText()).toStdString();
    m.recipientName = toAnsi(Text3->Text()).toStdString();
    m.recipientType = 1;
    const platform::AutomationError error = sendMapiMessage(toAnsi(Text7->Text()).toStdString(), m);
    // Restored before either message box opens, so the hourglass covers the send alone and not the
    // wait for the user.
    setMousePointer(pointer::Default);
    if (!error) {
        pf().ui.msg->MsgBox(QStringLiteral("Email sent to: ") + Text3->Text(), platform::mb::OKOnly,
                            QString::fromLatin1(Title));
        return;
    }
    pf().ui.msg->MsgBox(QStringLiteral(" Error  ") + QString::number(error.number) + QStringLiteral("  occured:   ") +
                            fromAnsi(error.description),
                        platform::mb::Critical, QString::fromLatin1(Title));
}

void Form8::Command2_Click()
{
    Hide();
}

} // namespace wl
