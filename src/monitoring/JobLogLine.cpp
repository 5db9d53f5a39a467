/*
 * Builds a job log line in two passes: the first adds up the room it needs, the second writes
 * stamp, fields and CR LF through a raw pointer. The two append functions stamp the line with the
 * present time, build it in a shared buffer and hand it to JobsLog. make() returns a line of its
 * own for the time the caller gives.
 */
#include "monitoring/JobLogLine.h"

#include "common/Ansi.h"
#include "common/DateText.h"
#include "common/JobsLog.h"

#include <cstring>

namespace wl {

namespace {

// Makes the line into line, whose buffer is kept when it is large enough.
void makeInto(QByteArray& line, std::int64_t localMs, std::initializer_list<QStringView> fields)
{
    const QByteArray stamp = DateText::ansiDateTime(localMs);
    // Two bytes for CR LF; the loop adds one for the tab before each field.
    qsizetype size = stamp.size() + 2;
    for (const QStringView field : fields)
        size += 1 + maxAnsiSize(field.size());
    line.resize(size);
    char* out = line.data();
    std::memcpy(out, stamp.constData(), static_cast<std::size_t>(stamp.size()));
    out += stamp.size();
    for (const QStringView field : fields) {
        *out++ = '\t';
        out = writeAnsi(field, out);
    }
    *out++ = '\r';
    *out++ = '\n';
    // maxAnsiSize() is an upper bound, so the bytes writeAnsi() did not use are cut off.
    line.truncate(out - line.constData());
}

// The same from fields that are ANSI bytes already.
void makeInto(QByteArray& line, std::int64_t localMs, std::initializer_list<std::string_view> fields)
{
    const QByteArray stamp = DateText::ansiDateTime(localMs);
    // Exact here, so nothing is cut later: fields of 3 and 4 bytes take 2 + 4 + 5 bytes after the
    // stamp.
    qsizetype size = stamp.size() + 2;
    for (const std::string_view field : fields)
        size += 1 + static_cast<qsizetype>(field.size());
    line.resize(size);
    char* out = line.data();
    std::memcpy(out, stamp.constData(), static_cast<std::size_t>(stamp.size()));
    out += stamp.size();
    for (const std::string_view field : fields) {
        *out++ = '\t';
        std::memcpy(out, field.data(), field.size());
        out += field.size();
    }
    *out++ = '\r';
    *out++ = '\n';
}

// One buffer for every line: a check writes one a check.
QByteArray& lineBuffer()
{
    // Both append functions overwrite it, so a line lasts only until the next one is made.
    static QByteArray line;
    return line;
}

} // namespace

QByteArray JobLogLine::make(std::int64_t localMs, std::initializer_list<QStringView> fields)
{
    QByteArray line;
    makeInto(line, localMs, fields);
    return line;
}

FileResult JobLogLine::append(std::initializer_list<QStringView> fields, qint64* sizeAfter)
{
    QByteArray& line = lineBuffer();
    makeInto(line, DateText::now(), fields);
    return JobsLog::appendBytes(line, sizeAfter);
}

FileResult JobLogLine::appendAnsi(std::initializer_list<std::string_view> fields, qint64* sizeAfter)
{
    QByteArray& line = lineBuffer();
    makeInto(line, DateText::now(), fields);
    return JobsLog::appendBytes(line, sizeAfter);
}

} // namespace wl
