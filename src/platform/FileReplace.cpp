/*
 * Writes content to a randomly named temporary file beside the target and renames it over the
 * target, so readers of the path see the old file or the new one. Failures after the temporary
 * file is opened remove it again and report the system error where there is one. The second half
 * recognises such names and clears away those a killed process left, so the name builder and the
 * pattern must stay in step.
 */
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace wl::platform {

namespace {

const QString kPrefix = QStringLiteral(".~");
const QString kSuffix = QStringLiteral(".tmp");
// The pattern in replacementPattern() repeats this length as {8}, and the prefix, suffix and
// alphabet as well; change them together.
constexpr int kRandomLength = 8;

QString temporaryPathFor(const QFileInfo& target)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    // sizeof counts the closing NUL, so 37 - 1 = 36 and the index runs from 0 to 35.
    for (int i = 0; i < kRandomLength; ++i)
        random += QLatin1Char(digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))]);
    // The same folder keeps both names on one file system, which the rename needs.
    return target.absolutePath() + u'/' + kPrefix + target.fileName() + u'.' + random + kSuffix;
}

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

FileReplaceResult failure(QFileDevice::FileError error, int systemError, const QString& text)
{
    return {false, error, systemError, systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : text};
}

// The plain file at target holds exactly content. Only a plain file of that size is opened, to read.
bool holdsAlready(const QFileInfo& target, const QByteArray& content)
{
    if (!target.isFile() || target.size() != content.size())
        return false;
    QFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asking for one byte more than expected exposes a file that grew after the size check: for 5
    // bytes of content, a sixth byte makes the comparison fail.
    const QByteArray current = file.read(content.size() + 1);
    return file.error() == QFileDevice::NoError && current == content;
}

} // namespace

FileReplaceResult replaceFileContent(const QString& path, const QByteArray& content)
{
    QFileInfo target(path);
    if (target.isDir())
        return failure(QFileDevice::OpenError, EISDIR, {});
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    // A file that holds the content already is left as it is: neither opened for writing nor replaced.
    if (holdsAlready(target, content))
        return {};
    QFile file;
    // NewOnly refuses a name that exists, so only EEXIST leads to another try with a fresh name;
    // any other error returns at once.
    for (int attempt = 0; attempt < 8 && !file.isOpen(); ++attempt) {
        file.setFileName(temporaryPathFor(target));
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) && errno != EEXIST)
            return failure(file.error(), errno, file.errorString());
    }
    if (!file.isOpen())
        return failure(QFileDevice::OpenError, 0, file.errorString());
    // The result is built before close() and remove(), which can change the error state of the
    // file.
    const auto fail = [&file](int systemError) {
        const FileReplaceResult result = failure(file.error(), systemError, file.errorString());
        file.close();
        file.remove();
        return result;
    };
    // Done before the content is written; the file is open already, so a read-only mode copied
    // from the target does not stop the write on Unix.
    if (target.exists())
        file.setPermissions(target.permissions());
    // Cleared so that a failure without a system error reports 0 and falls back to Qt's own text,
    // not to a stale errno.
    errno = 0;
    if (file.write(content) != content.size() || file.error() != QFileDevice::NoError)
        return fail(errno);
#ifdef Q_OS_UNIX
    // EINVAL means the file does not support syncing, which is no reason to give up the
    // replacement.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return fail(errno);
#endif
    // Windows does not normally rename a file that is still held open, so the handle goes first.
    file.close();
    std::error_code renamed;
    std::filesystem::rename(nativePath(file.fileName()), nativePath(target.absoluteFilePath()), renamed);
    if (renamed) {
        file.remove();
        return {false, QFileDevice::RenameError, renamed.value(), QString::fromStdString(renamed.message())};
    }
    return {};
}

namespace {

const QRegularExpression& replacementPattern()
{
    // ".~a.json.k3x9q0ab.tmp" matches and captures "a.json": the anchored tail takes the last
    // eight characters and ".tmp", and the name keeps its own dots.
    static const QRegularExpression pattern(QStringLiteral(R"(^\.~(.+)\.[a-z0-9]{8}\.tmp$)"));
    return pattern;
}

} // namespace

bool isInterruptedReplacement(const QString& fileName)
{
    return fileName.startsWith(QLatin1String(".~")) && replacementPattern().match(fileName).hasMatch();
}

int removeInterruptedReplacements(const QString& folder, const QStringList& fileNames)
{
    int removed = 0;
    const QDir dir(folder);
    // Hidden is needed because the leading dot makes these files hidden on Unix.
    for (const QString& name : dir.entryList({kPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = replacementPattern().match(name);
        if (!match.hasMatch() || !fileNames.contains(match.captured(1), Qt::CaseInsensitive))
            continue;
        const QFileInfo info(dir.filePath(name));
        // Links are left alone, and a file that cannot be removed is not counted.
        if (!info.isSymLink() && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace wl::platform
