/*
 * Reads service records out of a server's file and brings its lines into their normal form.
 * records() applies one rule twice, to decoded lines and to raw bytes; the byte version decodes
 * only fields that differ from the record above. normalised() produces the normal form, and
 * isNormalised() tests raw bytes for it without building strings. The first marker line divides
 * the work: what follows it is neither parsed as a record nor stripped of empty lines.
 */
#include "monitoring/ServerFile.h"

#include "common/Ansi.h"
#include "common/LineBreaks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace wl {

QStringList ServerFile::propertiesTemplate()
{
    return {QString::fromLatin1(PropertiesMarker),
            QStringLiteral("[Servername / Alias:]"),
            QString(),
            QStringLiteral("[IP Address / Subnet:]"),
            QString(),
            QStringLiteral("[Role / Priority:]"),
            QString(),
            QStringLiteral("[Location / Department:]"),
            QString(),
            QStringLiteral("[Responsibles / Contact:]"),
            QString(),
            QStringLiteral("[Action list for monitoring staff]"),
            QString(),
            QStringLiteral("[Remarks / Comments:]"),
            QString(),
            QStringLiteral("[EOF]")};
}

std::vector<ServiceRecord> ServerFile::records(const QStringList& lines)
{
    std::vector<ServiceRecord> result;
    for (const QString& line : lines) {
        if (line == QLatin1String(PropertiesMarker))
            break;
        if (ServiceRecord::isRecordLine(line))
            result.push_back(ServiceRecord::parse(line));
    }
    return result;
}

namespace {

constexpr std::size_t FieldCount = 2 + ServiceRecord::SlotCount;

// A record's field texts in line order.
std::array<QString*, FieldCount> fieldTexts(ServiceRecord& r)
{
    // Same order as ServiceRecord::line() writes. One entry per slot is needed: with a larger
    // SlotCount the last pointers would be null.
    return {&r.displayName, &r.keyName, &r.actions[0], &r.actions[1], &r.actions[2], &r.actions[3], &r.actions[4]};
}

// The bytes of a record line's fields; a field the line lacks has none (a null view).
using FieldBytes = std::array<QByteArrayView, FieldCount>;

// Cuts the fields of a record line as ServiceRecord::parse() does. A field spelt as the same field of the record
// above (the same action on every service) shares that record's text.
void parseInto(ServiceRecord& r, QByteArrayView line, FieldBytes& fields, ServiceRecord* above,
               const FieldBytes& aboveFields)
{
    const std::array<QString*, FieldCount> texts = fieldTexts(r);
    // Cleared first, so that a field this line lacks stays a null view and is not taken for the
    // previous line's.
    fields = {};
    const char* at = line.data();
    const char* const end = at + line.size();
    for (std::size_t i = 0; i < FieldCount; ++i) {
        const auto* semicolon = static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(end - at)));
        if (!semicolon)
            break;
        const auto size = static_cast<std::size_t>(semicolon - at);
        fields[i] = QByteArrayView(at, static_cast<qsizetype>(size));
        // An empty field is a non-null view of size 0, so it still counts as present; only a
        // missing one is null.
        const QByteArrayView same = above ? aboveFields[i] : QByteArrayView();
        // Equal bytes decode to equal text, so assigning the QString above shares its buffer and
        // spares the decoding.
        if (same.data() && static_cast<std::size_t>(same.size()) == size && std::memcmp(same.data(), at, size) == 0)
            *texts[i] = *fieldTexts(*above)[i];
        else
            *texts[i] = fromAnsi(at, static_cast<qsizetype>(size));
        at = semicolon + 1;
    }
}

} // namespace

std::vector<ServiceRecord> ServerFile::records(const QByteArray& content)
{
    std::vector<ServiceRecord> result;
    const char* data = content.constData();
    const qsizetype size = content.size();
    // A record takes one line, so the count of line feeds is normally room enough; the loop grows
    // the vector when it is not.
    result.reserve(static_cast<std::size_t>(std::count(data, data + size, '\n')));
    FieldBytes fields;
    FieldBytes above;
    const char* at = data;
    const char* const end = data + size;
    // The loop ends when no further break is found, so text after the last break is not read as a
    // record.
    for (const char* brk; (brk = nextLineBreak(at, end)) != end;) {
        const QByteArrayView line(at, brk - at);
        if (line.size() == qsizetype(sizeof PropertiesMarker - 1) &&
            std::memcmp(line.data(), PropertiesMarker, sizeof PropertiesMarker - 1) == 0)
            break;
        if (line.size() > 0 && line.back() == ';') {
            // Made in place: the record above must not move while this one is made.
            if (result.size() == result.capacity())
                result.reserve(result.size() * 2 + 1);
            // Taken after any growth, so that emplace_back() leaves this pointer valid.
            ServiceRecord* previous = result.empty() ? nullptr : &result.back();
            parseInto(result.emplace_back(), line, fields, previous, above);
            // These views point into content, which outlives the loop.
            above = fields;
        }
        at = afterLineBreak(brk, end);
    }
    return result;
}

QStringList ServerFile::normalised(const QStringList& lines)
{
    QStringList kept;
    bool marker = false;
    for (const QString& line : lines) {
        // Set before the test below, so the marker line and the empty lines after it are kept.
        if (line == QLatin1String(PropertiesMarker))
            marker = true;
        if (marker || !line.isEmpty())
            kept << line;
    }
    // The lines "a;", "" and "b;" become "a;", "b;" and the 16 template lines.
    if (!marker)
        kept << propertiesTemplate();
    return kept;
}

bool ServerFile::isNormalised(const QByteArray& content)
{
    const char* at = content.constData();
    const char* const end = at + content.size();
    constexpr std::size_t markerSize = sizeof PropertiesMarker - 1;
    bool seen = false;
    while (at < end) {
        // Each line ends in CR LF and holds neither alone; a last line without its break is written otherwise.
        const char* const cr = nextLineBreak(at, end);
        // A lone CR or LF fails here, and so does a last line without its break.
        if (end - cr < 2 || cr[0] != '\r' || cr[1] != '\n')
            return false;
        const auto size = static_cast<std::size_t>(cr - at);
        if (!seen) {
            if (size == 0)
                return false;
            seen = size == markerSize && std::memcmp(at, PropertiesMarker, markerSize) == 0;
        }
        at = cr + 2;
    }
    // Empty content skips the loop and gives false, as it has no marker.
    return seen;
}

} // namespace wl
