/*
 * Makes failed writes known by a box or a log line. check hands failures to report, which chooses
 * by the unattended flag in the globals and by whether a StartUp object is alive. During start-up
 * the box is shown and the line is also kept in a shared list until takeLogLines empties it.
 */
#include "common/WriteFailure.h"

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/NoWaiting.h"
#include "common/TextFiles.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <utility>

namespace wl {

QString WriteFailure::text(const FileResult& result)
{
    return QStringLiteral(" Error  ") + QString::number(result.number) + QStringLiteral("  occured:   ") +
           result.description;
}

QString WriteFailure::logLine(const FileResult& result, const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" could not be written:") + text(result);
}

bool WriteFailure::check(const FileResult& result, const QString& path)
{
    if (result.ok())
        return true;
    report(result, path);
    return false;
}

namespace {

// A count, so that with nested StartUp objects the mode lasts until the last one is gone.
int g_startUpDepth = 0;

QStringList& startUpLines()
{
    static QStringList lines;
    return lines;
}

} // namespace

void WriteFailure::report(const FileResult& result, const QString& path)
{
    if (g_startUpDepth > 0 && !unattended()) {
        const QString line = logLine(result, path);
        // A repeated failure is kept once, though its box is shown each time.
        if (!startUpLines().contains(line))
            startUpLines() << line;
    }
    if (!unattended()) {
        NoWaiting::box(text(result), platform::mb::Critical, QStringLiteral("Wardline"));
        return;
    }
    const QString line = logLine(result, path);
    const QString log = DataFolder::path(QString::fromLatin1(datafile::JobsLog));
    // The result is tested here and not passed to check: a log that cannot be written would lead
    // back into report without end.
    if (TextFiles::appendLine(log, line).ok())
        return;
    std::fprintf(stderr, "Wardline: %s (%s)\n", line.toLocal8Bit().constData(),
                 QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toLocal8Bit().constData());
    std::fflush(stderr);
}

WriteFailure::StartUp::StartUp()
{
    ++g_startUpDepth;
}

WriteFailure::StartUp::~StartUp()
{
    --g_startUpDepth;
}

QStringList WriteFailure::StartUp::takeLogLines()
{
    return std::exchange(startUpLines(), QStringList());
}

void WriteFailure::setUnattended(bool unattended)
{
    globals().console.unattended = unattended;
}

bool WriteFailure::unattended()
{
    return globals().console.unattended;
}

} // namespace wl
