/*
 * Maps a shell failure code to the message a user sees, keeping no state. Both public methods test
 * the bad-format code first, because its wording depends on the caller, and pass the rest to one
 * shared table.
 */
#include "console/ShellErrorText.h"

#include "platform/Win32Types.h"

namespace wl {

namespace {

// The texts both columns share, in the order the codes are tested.
QString commonText(int code)
{
    switch (code) {
    case win32::SE_ERR_FNF:
        return QStringLiteral("File not found!");
    case win32::SE_ERR_PNF:
        return QStringLiteral("Path not found!");
    case win32::SE_ERR_ACCESSDENIED:
        return QStringLiteral("Access denied !");
    case win32::SE_ERR_OOM:
        return QStringLiteral("Low memory!");
    case win32::SE_ERR_DLLNOTFOUND:
        return QStringLiteral("DLL not found!");
    case win32::SE_ERR_SHARE:
        return QStringLiteral("Access violation occured!");
    case win32::SE_ERR_ASSOCINCOMPLETE:
        return QStringLiteral("Unreliable file Association!");
    case win32::SE_ERR_DDETIMEOUT:
        return QStringLiteral("DDE Time out");
    case win32::SE_ERR_DDEFAIL:
        return QStringLiteral("DDE transaction failed!");
    case win32::SE_ERR_DDEBUSY:
        return QStringLiteral("DDE bussy!");
    case win32::SE_ERR_NOASSOC:
        return QStringLiteral("No Application for file extention!");
    default:
        // A null string, so isEmpty() tells a caller that the code has no wording, as for 0 or 33.
        return QString();
    }
}

} // namespace

QString ShellErrorText::help(int code)
{
    // commonText has no case for this code, so without the test the result would be empty.
    if (code == win32::ERROR_BAD_FORMAT)
        return QStringLiteral("Currupt File!") + QString(24, u' ');
    return commonText(code);
}

QString ShellErrorText::logViewer(int code)
{
    if (code == win32::ERROR_BAD_FORMAT)
        return QStringLiteral("Currupt EXE File!");
    return commonText(code);
}

} // namespace wl
