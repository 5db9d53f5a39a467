/*
 * Pings a server and opens or drops the session with its IPC$ share. pingserver leaves its outcome
 * as text in lastpingresult for other handlers of the form to read, while validate reports by
 * message box and returns nothing. unvalidate cancels the connection that validate made; both take
 * the share name from ipcShare, so they name the same connection.
 */
#include "console/Form1.h"

#include "common/Ansi.h"
#include "common/Globals.h"
#include "console/Module4.h"
#include "platform/Platform.h"
#include "platform/Win32Types.h"

namespace wl {

namespace {

// The server SRV1 gives \\SRV1\ipc$; each backslash is doubled in the literals.
QString ipcShare(const QString& server)
{
    return QStringLiteral("\\\\") + server + QStringLiteral("\\ipc$");
}

} // namespace

void Form1::pingserver(QString computername)
{
    // A ping that cannot be sent leaves a failure status, never the previous server's result.
    if (!Module4::StartWinsock()) {
        globals().console.lastpingresult = Module4::PingStatusText(Module4::SendFailed);
        return;
    }
    const QString address = Module4::ResolveHostAddress(computername);
    platform::IcmpEchoReply reply{};
    const std::int32_t status = Module4::PingAddress(address, QString::fromLatin1(Module4::EchoData), reply);
    globals().console.lastpingresult = Module4::PingStatusText(status);
    // Pairs with the StartWinsock that succeeded above; the early return has nothing to stop.
    Module4::StopWinsock();
}

void Form1::validate(QString computername)
{
    platform::NetResource resource;
    resource.scope = win32::RESOURCE_GLOBALNET;
    resource.type = win32::RESOURCETYPE_DISK;
    resource.displayType = win32::RESOURCEDISPLAYTYPE_SHARE;
    resource.usage = win32::RESOURCEUSAGE_CONNECTABLE;
    resource.remoteName = toAnsi(ipcShare(computername)).toStdString();
    // The arguments follow the Win32 order, password before user name: Text8 goes in as the
    // password, Text9 as the user name.
    const std::uint32_t result = platform::platform().sys.net->WNetAddConnection2A(
        resource, toAnsi(Text8->Text()).toStdString(), toAnsi(Text9->Text()).toStdString(), win32::CONNECT_INTERACTIVE);
    if (result == win32::ERROR_SUCCESS) {
        platform::platform().ui.msg->MsgBox("Net Connection to  " + computername + "  Successful!        ",
                                            platform::mb::Information, "Wardline");
    } else {
        platform::platform().ui.msg->MsgBox("ERROR: " + QString::number(result) +
                                                "   Connection to Server:  " + computername + "  Failed!        ",
                                            platform::mb::Exclamation, "Wardline");
    }
}

void Form1::unvalidate(QString computername)
{
    if (computername == globals().console.localcomputer)
        return;
    // The last argument asks for no force, so a connection with open files stays. The result is
    // not looked at.
    platform::platform().sys.net->WNetCancelConnection2A(toAnsi(ipcShare(computername)).toStdString(),
                                                         win32::CONNECT_UPDATE_PROFILE, false);
}

} // namespace wl
