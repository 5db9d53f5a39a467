#include "console/Form1.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "platform/Platform.h"

namespace wl {

void Form1::subemail(QString emailaddress) {}

void Form1::checkmailprofile()
{
    setMousePointer(pointer::Hourglass);
    globals().console.datapath = Text7->Text();
    const QString path = DataFolder::path(QString::fromLatin1(datafile::MailProfile));
    if (!TextFiles::exists(path))
        return;
    MailSettings& mail = globals().mail;
    const LinesRead read = TextFiles::readLines(path, 1);
    if (!read.lines.isEmpty())
        mail.mapiprofile = read.lines[0];
    mail.usesmtp = false;

    platform::Platform& pf = platform::platform();
    pf.ui.events->DoEvents();
    platform::AutomationError error;
    std::unique_ptr<platform::IMapiSession> session = pf.sys.mapi->CreateSession(error);
    if (session)
        error = session->Logon(toAnsi(mail.mapiprofile).toStdString(), false);
    pf.ui.events->DoEvents();

    if (error.number < 0) {
        // A failure the mail system reports; the hourglass stays until start-up ends.
        pf.ui.msg->MsgBox(QStringLiteral("Error : ") + fromAnsi(error.description) + QStringLiteral("\n\r\n\r"),
                          platform::mb::Critical, QStringLiteral("Wardline"));
        return;
    }
    if (session)
        session->Logoff();
    pf.ui.events->DoEvents();
    setMousePointer(pointer::Default);
}

} // namespace wl
