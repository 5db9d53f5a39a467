/*
 * Sends an alert mail through MAPI and, in a separate check, tries a logon with the same profile.
 * Both methods take the first line of the mail-profile file into globals().mail.mapiprofile when
 * they run, so a change to the file counts from the next mail on. subemail records its outcome in
 * the job log, while checkmailprofile reports a failure in a message box.
 */
#include "console/Form1.h"

#include "alerts/Form8.h"
#include "alerts/MapiMail.h"
#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "platform/Platform.h"

namespace wl {

namespace {

constexpr char SentTo[] = "Email sent to: ";
constexpr char SendError[] = "Error on sending Email: ";
// The standard text of run-time error 53.
constexpr char FileNotFound[] = "File not found";

void appendJobLine(const QString& line)
{
    TextFiles::appendLine(DataFolder::path(QString::fromLatin1(datafile::JobsLog)), line);
}

void mailFailed(const QString& description)
{
    const QString line = QString::fromLatin1(SendError) + description;
    appendJobLine(line);
    globals().check.lasterror = line;
}

} // namespace

void Form1::subemail(QString emailaddress)
{
    globals().console.datapath = Text7->Text();
    platform::Platform& pf = platform::platform();
    pf.sys.sound->Beep(1200, 100);

    // Without the profile file no mail can go: the failure is logged like the mail system's own.
    const QString profile = DataFolder::path(QString::fromLatin1(datafile::MailProfile));
    if (!TextFiles::exists(profile)) {
        mailFailed(QString::fromLatin1(FileNotFound));
        return;
    }
    MailSettings& mail = globals().mail;
    const LinesRead read = TextFiles::readLines(profile, 1);
    // A file that yields no line keeps the profile name from an earlier read.
    if (!read.lines.isEmpty())
        mail.mapiprofile = read.lines[0];

    platform::MapiMessage m;
    m.subject = toAnsi(Form8::MapiAlertSubject()).toStdString();
    m.text = toAnsi(Form8::MapiAlertText(DateText::now())).toStdString();
    m.recipientName = toAnsi(emailaddress).toStdString();
    m.recipientType = 1;
    const platform::AutomationError error = sendMapiMessage(toAnsi(mail.mapiprofile).toStdString(), m);
    if (error) {
        mailFailed(fromAnsi(error.description));
        return;
    }
    appendJobLine(QString::fromLatin1(SentTo) + emailaddress);
}

void Form1::checkmailprofile()
{
    setMousePointer(pointer::Hourglass);
    globals().console.datapath = Text7->Text();
    const QString path = DataFolder::path(QString::fromLatin1(datafile::MailProfile));
    // Without the file usesmtp keeps its value and no logon is tried.
    if (!TextFiles::exists(path))
        return;
    MailSettings& mail = globals().mail;
    const LinesRead read = TextFiles::readLines(path, 1);
    if (!read.lines.isEmpty())
        mail.mapiprofile = read.lines[0];
    // Set before the logon is tried, so it stays false even when the logon fails.
    mail.usesmtp = false;

    platform::Platform& pf = platform::platform();
    pf.ui.events->DoEvents();
    platform::AutomationError error;
    std::unique_ptr<platform::IMapiSession> session = pf.sys.mapi->CreateSession(error);
    // Without a session the error from CreateSession is kept and reported below; otherwise the
    // logon's result replaces it.
    if (session)
        error = session->Logon(toAnsi(mail.mapiprofile).toStdString(), false);
    pf.ui.events->DoEvents();
    // Logoff gives nothing to error, so the box below still shows what the logon reported.
    if (session)
        session->Logoff();

    if (error) {
        // Every alert mail would fail the same way; the hourglass stays until start-up ends.
        pf.ui.msg->MsgBox(QStringLiteral("Error : ") + fromAnsi(error.description) + QStringLiteral("\n\r\n\r"),
                          platform::mb::Critical, QStringLiteral("Wardline"));
        return;
    }
    pf.ui.events->DoEvents();
    setMousePointer(pointer::Default);
}

} // namespace wl
