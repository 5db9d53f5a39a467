#include "monitoring/ServerFile.h"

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
