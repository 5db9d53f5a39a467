/*
 * Sends a short text about the checked service to one user or computer and turns the result code
 * into a sentence. SendNetMessage does the work: it builds the text from the check context, lets
 * events run, sends, and then passes the outcome to the job log, the global results and, for a
 * test, a message box.
 */
#include "alerts/Module3.h"

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "common/Val.h"
#include "platform/Platform.h"
#include "platform/Win32Types.h"

#include <vector>

namespace wl {

namespace {

std::u16string utf16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

} // namespace

QString NetSendText()
{
    const CheckContext& c = globals().check;
    return "Wardline:  On  " + c.checkserver + "  the service " + c.checkservicekey + " is " + c.checkstate;
}

QString NetSendResultText(std::uint32_t code, const QString& target)
{
    if (code == 0)
        return "The Net Message was successfully sent to " + target + ".";
    // Each reason brings its own comma and full stop because it is joined directly to the target:
    // access denied for PC1 gives "Error sending Net Message to PC1, access to computer denied."
    // The default case keeps the pointer from staying null.
    const char* reason = nullptr;
    switch (code) {
    case win32::NERR_NameNotFound:
        reason = ", user or workstation was not found.";
        break;
    case win32::NERR_NetworkError:
        reason = ", general network error occurred.";
        break;
    case win32::ERROR_NOT_CONNECTED:
        reason = ", network connection could not be found.";
        break;
    case win32::ERROR_ACCESS_DENIED:
        reason = ", access to computer denied.";
        break;
    case win32::ERROR_BAD_NETPATH:
        reason = ", sender server name not found.";
        break;
    case win32::ERROR_INVALID_PARAMETER:
        reason = ", invalid parameter(s).";
        break;
    case win32::ERROR_NOT_SUPPORTED:
        reason = ", request not supported.";
        break;
    case win32::ERROR_INVALID_NAME:
        reason = ", no valid character or name.";
        break;
    default:
        reason = ", unknown error occured.";
        break;
    }
    return "Error sending Net Message to " + target + QString::fromLatin1(reason);
}

void SendNetMessage(QString& target)
{
    auto& p = platform::platform();
    // The test flag belongs to this call alone: a scheduled send that runs while messages are let run below
    // must neither see it nor show a box.
    ConsoleState& console = globals().console;
    const bool test = console.netsendtest;
    console.netsendtest = false;
    target = trimBlanks(target);

    // The message as UTF-16LE with its NUL; the length passed covers the text and the first byte of the NUL.
    const QString text = NetSendText();
    // Low byte first, so "A" (U+0041) is stored as 41 00. A text of 60 code units fills 122 bytes
    // with its NUL, and the length passed is 121.
    std::vector<std::uint8_t> buffer;
    buffer.reserve(static_cast<std::size_t>(text.size()) * 2 + 2);
    for (const QChar ch : text) {
        buffer.push_back(static_cast<std::uint8_t>(ch.unicode() & 0xFF));
        buffer.push_back(static_cast<std::uint8_t>(ch.unicode() >> 8));
    }
    buffer.push_back(0);
    buffer.push_back(0);
    const auto length = static_cast<std::uint32_t>(buffer.size() - 1);

    // The text is already built here, so a handler that changes the check context during these
    // events does not alter this message.
    p.ui.events->DoEvents();
    const std::uint32_t code = p.sys.messenger->NetMessageBufferSend(u"", utf16(target), u"", buffer, length);
    const QString result = NetSendResultText(code, target);

    // Log and stored result come before the box, so both are in place while a test box waits for
    // the user.
    TextFiles::appendLine(DataFolder::path(datafile::JobsLog), result);
    globals().results.netsendresult = result;
    if (test)
        p.ui.msg->MsgBox(result, platform::mb::Information, "Wardline");
}

} // namespace wl
