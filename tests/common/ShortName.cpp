/*
 * Gives the last part of a file's path, in its 8.3 form where Windows supplies one.
 */
#include "ShortName.h"

#include <QDir>
#include <QFileInfo>
#ifdef _WIN32
#include <windows.h>
#endif

namespace wl::test {

QString shortFileName(const QString& path)
{
#ifdef _WIN32
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = GetShortPathNameW(native.c_str(), buffer, MAX_PATH);
    // Zero means failure, and MAX_PATH or more means the buffer was too small; both fall back to
    // the name in path.
    if (n > 0 && n < MAX_PATH)
        return QFileInfo(QString::fromWCharArray(buffer, static_cast<int>(n))).fileName();
#endif
    return QFileInfo(path).fileName();
}

} // namespace wl::test
