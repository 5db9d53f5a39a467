#include "monitoring/ServerFile.h"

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

std::vector<ServiceRecord> ServerFile::records(const QByteArray& content)
{
    std::vector<ServiceRecord> result;
    const char* data = content.constData();
    const qsizetype size = content.size();
    result.reserve(static_cast<std::size_t>(std::count(data, data + size, '\n')));
    // The field texts of the record before, by their bytes: a field spelt as the one above it (the same
    // action on every service) shares its text.
    std::array<QByteArrayView, ServiceRecord::FieldCount> above;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        const QByteArrayView line(data + start, i - start);
        if (line.size() == qsizetype(sizeof PropertiesMarker - 1) &&
            std::memcmp(line.data(), PropertiesMarker, sizeof PropertiesMarker - 1) == 0)
            break;
        if (line.size() > 0 && line.back() == ';') {
            std::array<QByteArrayView, ServiceRecord::FieldCount> fields;
            ServiceRecord record = ServiceRecord::parse(line, fields, result.empty() ? nullptr : &result.back(), above);
            result.push_back(std::move(record));
            above = fields;
        }
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return result;
}

QStringList ServerFile::normalised(const QStringList& lines)
{
    QStringList kept;
    bool marker = false;
    for (const QString& line : lines) {
        if (line == QLatin1String(PropertiesMarker))
            marker = true;
        if (marker || !line.isEmpty())
            kept << line;
    }
    if (!marker)
        kept << propertiesTemplate();
    return kept;
}

} // namespace wl
