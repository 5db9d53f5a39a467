/*
 * Appends lines to the job log and decides when its path has to be looked up. Text is encoded by
 * append() and passed to appendBytes(), which asks inCycle() whether the location kept by a
 * CycleScope still applies. All of this shares the one static Cycle.
 */
#include "common/JobsLog.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"

#include <QFile>

namespace wl {

namespace {

struct Location {
    QString path;
    QByteArray encoded; // the path as the file system takes it
};

Location lookUp()
{
    Location found;
    found.path = DataFolder::path(QString::fromLatin1(datafile::JobsLog));
    found.encoded = QFile::encodeName(found.path);
    return found;
}

// The cycle's lookup, and the folder it was made in; no folder outside a cycle.
struct Cycle {
    bool running = false;
    QString folder;
    Location log;
};

Cycle& cycle()
{
    static Cycle c;
    return c;
}

Cycle* inCycle()
{
    Cycle& c = cycle();
    // A changed datapath only bypasses the kept location; it counts again if the folder is named
    // again before the cycle ends.
    return c.running && c.folder == globals().console.datapath ? &c : nullptr;
}

} // namespace

JobsLog::CycleScope::CycleScope()
{
    cycle() = {true, globals().console.datapath, lookUp()};
}

JobsLog::CycleScope::~CycleScope()
{
    // Clears the shared record, so scopes must not nest: an inner one would end the outer one's
    // cycle too.
    cycle() = {};
}

QString JobsLog::path()
{
    if (const Cycle* c = inCycle())
        return c->log.path;
    return lookUp().path;
}

FileResult JobsLog::append(const QString& line)
{
    QByteArray bytes(maxAnsiSize(line.size()) + 2, Qt::Uninitialized);
    char* end = writeAnsi(line, bytes.data());
    *end++ = '\r';
    *end++ = '\n';
    // The buffer was sized for the longest encoding plus CR LF; it is cut to what was written.
    bytes.truncate(end - bytes.constData());
    return appendBytes(bytes);
}

FileResult JobsLog::appendBytes(const QByteArray& line, qint64* sizeAfter)
{
    Cycle* c = inCycle();
    if (!c) {
        const Location log = lookUp();
        return TextFiles::appendBytes(log.path, log.encoded, line, sizeAfter);
    }
    const FileResult written = TextFiles::appendBytes(c->log.path, c->log.encoded, line, sizeAfter);
    // Only a missing file or folder earns a second try; success and other failures go back as they
    // are.
    if (written.number != fileerror::FileNotFound && written.number != fileerror::PathNotFound)
        return written;
    // Kept for the cycle's later lines as well. The retry happens once, and its result is final.
    c->log = lookUp();
    return TextFiles::appendBytes(c->log.path, c->log.encoded, line, sizeAfter);
}

} // namespace wl
