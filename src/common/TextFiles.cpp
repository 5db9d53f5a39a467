#include "common/TextFiles.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/LineBreaks.h"
#include "platform/FileIdentity.h"
#include "platform/FileReplace.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wl {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QString errorDescription(int number)
{
    switch (number) {
    case fileerror::FileNotFound:
        return QStringLiteral("File not found");
    case fileerror::DiskFull:
        return QStringLiteral("Disk full");
    case fileerror::PermissionDenied:
        return QStringLiteral("Permission denied");
    case fileerror::PathFileAccess:
        return QStringLiteral("Path/File access error");
    case fileerror::PathNotFound:
        return QStringLiteral("Path not found");
    default:
        return {};
    }
}

bool isDiskFull(int systemError)
{
#ifdef EDQUOT
    if (systemError == EDQUOT)
        return true;
#endif
    return systemError == ENOSPC;
}

// The automation object's error for a failed open or write of path: a missing folder is "Path not
// found", a folder in the file's place or a refused access (also a read-only file system) "Permission
// denied", a full disk "Disk full", anything else "Path/File access error". systemError is the errno of
// the failed call where there is one.
FileResult writeFailure(const QString& path, QFileDevice::FileError error, int systemError = 0)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return FileResult::failure(fileerror::PathNotFound);
    if (info.isDir() || error == QFileDevice::PermissionsError || systemError == EACCES || systemError == EPERM ||
        systemError == EROFS)
        return FileResult::failure(fileerror::PermissionDenied);
    if (error == QFileDevice::ResourceError || isDiskFull(systemError))
        return FileResult::failure(fileerror::DiskFull);
    return FileResult::failure(fileerror::PathFileAccess);
}

FileResult replaceContent(const QString& path, const QByteArray& content)
{
    const platform::FileReplaceResult replaced = platform::replaceFileContent(path, content);
    if (replaced.ok) {
        DataFolder::noteMade(path);
        return {};
    }
    return writeFailure(path, replaced.error, replaced.systemError);
}

// Splits at CR LF, lone LF and lone CR. The text after the last break is a line only when withTail is set
// and it is not empty.
QStringList splitLines(const QByteArray& bytes, bool withTail)
{
    QStringList lines;
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    for (const char* brk; (brk = nextLineBreak(at, end)) != end;) {
        lines.append(fromAnsi(at, brk - at));
        at = afterLineBreak(brk, end);
    }
    if (withTail && at < end)
        lines.append(fromAnsi(at, end - at));
    return lines;
}

std::optional<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

FileResult FileResult::failure(int number)
{
    return FileResult{number, errorDescription(number)};
}

QByteArray TextFiles::bytesOf(const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines) {
        appendAnsi(content, line);
        content += kLineEnd;
    }
    return content;
}

FileResult TextFiles::rewrite(const QString& path, const QStringList& lines)
{
    return replaceContent(path, bytesOf(lines));
}

FileResult TextFiles::appendLine(const QString& path, const QString& line)
{
    QByteArray bytes = toAnsi(line);
    bytes += kLineEnd;
    return appendBytes(path, QFile::encodeName(path), bytes);
}

FileResult TextFiles::appendBytes(const QString& path, const QByteArray& encodedPath, const QByteArray& bytes,
                                  qint64* sizeAfter)
{
    if (sizeAfter)
        *sizeAfter = -1;
    const auto missing = [&path] {
        return FileResult::failure(QFileInfo(path).absoluteDir().exists() ? fileerror::FileNotFound
                                                                           : fileerror::PathNotFound);
    };
#ifdef Q_OS_UNIX
    // One open, write and close: the job log takes a line at every check.
    int fd = -1;
    do {
        fd = ::open(encodedPath.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return missing();
        return writeFailure(path, error == EACCES || error == EPERM ? QFileDevice::PermissionsError
                                                                    : QFileDevice::OpenError);
    }
    qsizetype written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += n;
    }
    // Appending leaves the offset at the end of the file.
    if (error == 0 && sizeAfter)
        *sizeAfter = static_cast<qint64>(::lseek(fd, 0, SEEK_CUR));
    ::close(fd);
    if (error != 0) {
        const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
        return writeFailure(path, full ? QFileDevice::ResourceError : QFileDevice::WriteError);
    }
    return {};
#else
    Q_UNUSED(encodedPath);
    if (!QFileInfo::exists(path))
        return missing();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return QFileInfo::exists(path) ? writeFailure(path, file.error())
                                       : FileResult::failure(fileerror::FileNotFound);
    const bool written = file.write(bytes) == bytes.size() && file.error() == QFileDevice::NoError;
    const QFileDevice::FileError error = file.error();
    if (written && sizeAfter)
        *sizeAfter = file.size();
    file.close();
    if (!written)
        return writeFailure(path, error);
    return {};
#endif
}

QStringList TextFiles::readAllLines(const QString& path)
{
    const std::optional<QByteArray> bytes = readWhole(path);
    if (!bytes)
        return {};
    return splitLines(*bytes, false);
}

QStringList TextFiles::linesOf(const QByteArray& bytes)
{
    return splitLines(bytes, false);
}

LinesRead TextFiles::readLines(const QString& path, int count)
{
    LinesRead result;
    if (count <= 0)
        return result;
    const std::optional<QByteArray> bytes = readWhole(path);
    if (!bytes) {
        result.endedEarly = true;
        return result;
    }
    result.lines = splitLines(*bytes, true);
    if (result.lines.size() > count)
        result.lines.resize(count);
    result.endedEarly = result.lines.size() < count;
    return result;
}

FileResult TextFiles::readExisting(const QString& path, QStringList& lines, LastLine last)
{
    lines.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return FileResult::failure(fileerror::PermissionDenied);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(file.error() == QFileDevice::PermissionsError ? fileerror::PermissionDenied
                                                                                 : fileerror::PathFileAccess);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(fileerror::PathFileAccess);
    lines = splitLines(bytes, last == LastLine::Kept);
    return {};
}

bool TextFiles::exists(const QString& path)
{
    return QFileInfo(path).isFile();
}

FileResult TextFiles::createEmpty(const QString& path)
{
    return replaceContent(path, {});
}

FileResult TextFiles::remove(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return FileResult::failure(info.absoluteDir().exists() ? fileerror::FileNotFound : fileerror::PathNotFound);
    if (!QFile::remove(path))
        return FileResult::failure(fileerror::PermissionDenied);
    DataFolder::noteRemoved(path);
    return {};
}

bool TextFiles::isInterruptedRewrite(const QString& fileName)
{
    return platform::isInterruptedReplacement(fileName);
}

int TextFiles::removeInterruptedRewrites(const QString& folder, const QStringList& fileNames)
{
    // A listing already taken tells whether there is anything to look at.
    if (const QStringList* entries = DataFolder::sharedListing(folder)) {
        const bool any = std::any_of(entries->begin(), entries->end(), [](const QString& name) {
            return platform::isInterruptedReplacement(name);
        });
        if (!any)
            return 0;
    }
    const int removed = platform::removeInterruptedReplacements(folder, fileNames);
    if (removed > 0)
        DataFolder::relist(folder);
    return removed;
}

std::optional<qint64> TextFiles::size(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

namespace {

#ifdef Q_OS_UNIX
// The running program's file: its device and inode, which no rename or second link changes.
bool isProgramFile(const struct stat& st)
{
    struct Identity {
        bool known = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    static const Identity program = [] {
        struct stat own {};
        if (::stat("/proc/self/exe", &own) != 0) {
            const QByteArray file = QFile::encodeName(QCoreApplication::applicationFilePath());
            if (file.isEmpty() || ::stat(file.constData(), &own) != 0)
                return Identity{};
        }
        return Identity{true, own.st_dev, own.st_ino};
    }();
    return program.known && st.st_dev == program.device && st.st_ino == program.inode;
}
#else
// The running program's file, under whatever name: the file system's identity of the two files.
bool isProgramFile(const QString& path)
{
    static const QString program = QCoreApplication::applicationFilePath();
    return !program.isEmpty() && platform::isSameFile(program, path);
}
#endif

// Looks at what is at path and, when it is a plain file, reads it: whole into content when content is
// given, else only through, in chunks.
TextFiles::Found inspectText(const QString& path, QByteArray* content)
{
    using Found = TextFiles::Found;
    constexpr qint64 chunk = 64 * 1024;
#ifdef Q_OS_UNIX
    // Looked at without following a link and without opening anything but a plain file; opened so that a file
    // put in its place meanwhile (a pipe, a link) neither blocks nor leads elsewhere.
    // An entry that the folder's shared listing found to be a plain file has had its look.
    const QByteArray native = QFile::encodeName(path);
    if (!DataFolder::listedAsPlainFile(path)) {
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR ? Found::Nothing : Found::Unreadable;
        if (!S_ISREG(st.st_mode))
            return Found::NotAPlainFile;
        if (isProgramFile(st))
            return Found::ProgramItself;
    }
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Found::Nothing;
        return errno == ELOOP ? Found::NotAPlainFile : Found::Unreadable;
    }
    // Replaced by something else between the look and the open.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || isProgramFile(opened)) {
        ::close(fd);
        return isProgramFile(opened) ? Found::ProgramItself : Found::NotAPlainFile;
    }
    // Whole, the buffer holds the file and one byte more, so that the read that finds its end needs no growth.
    // A read that stops short at the size the file had when opened has reached its end: the read that would
    // find nothing more is left out.
    const qsizetype expected = static_cast<qsizetype>(opened.st_size);
    QByteArray bytes(content ? expected + 1 : chunk, Qt::Uninitialized);
    qsizetype size = 0;
    Found found = Found::Text;
    for (;;) {
        if (content && size == bytes.size())
            bytes.resize(bytes.size() * 2);
        char* at = bytes.data() + (content ? size : 0);
        const qsizetype wanted = content ? bytes.size() - size : chunk;
        const ssize_t n = ::read(fd, at, static_cast<size_t>(wanted));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                found = Found::Unreadable;
            break;
        }
        if (std::memchr(at, '\0', static_cast<size_t>(n))) {
            found = Found::HoldsNul;
            break;
        }
        size += n;
        if (n < wanted && size == expected)
            break;
    }
    ::close(fd);
    if (found != Found::Text)
        return found;
    if (content) {
        bytes.resize(size);
        *content = std::move(bytes);
    }
    return Found::Text;
#else
    const QFileInfo info(path);
    if (info.isSymLink())
        return Found::NotAPlainFile;
    if (!info.exists())
        return Found::Nothing;
    if (!info.isFile())
        return Found::NotAPlainFile;
    if (isProgramFile(path))
        return Found::ProgramItself;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Found::Unreadable;
    QByteArray whole;
    for (;;) {
        const QByteArray bytes = file.read(chunk);
        if (file.error() != QFileDevice::NoError)
            return Found::Unreadable;
        if (bytes.contains('\0'))
            return Found::HoldsNul;
        if (bytes.isEmpty())
            break;
        if (content)
            whole += bytes;
    }
    if (content)
        *content = std::move(whole);
    return Found::Text;
#endif
}

} // namespace

TextFiles::Found TextFiles::inspect(const QString& path)
{
    return inspectText(path, nullptr);
}

TextFiles::Found TextFiles::readText(const QString& path, QByteArray& content)
{
    content.clear();
    return inspectText(path, &content);
}

} // namespace wl
