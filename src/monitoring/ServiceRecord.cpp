/*
 * Converts between a service record and its text. parse() cuts at semicolons and line() writes
 * them back without escaping, so a field that holds one would shift those after it at the next
 * read.
 */
#include "monitoring/ServiceRecord.h"


namespace wl {

bool ServiceRecord::isRecordLine(const QString& line)
{
    return line.endsWith(QLatin1Char(';'));
}

ServiceRecord ServiceRecord::parse(const QString& line)
{
    std::array<QString, 2 + SlotCount> fields;
    qsizetype start = 0;
    for (QString& field : fields) {
        const qsizetype end = line.indexOf(QLatin1Char(';'), start);
        // In "X;k;a;tail" the fourth search finds nothing: "tail" is dropped and slots two to five
        // stay empty.
        if (end < 0)
            break;
        field = line.mid(start, end - start);
        start = end + 1;
    }
    ServiceRecord r;
    r.displayName = fields[0];
    r.keyName = fields[1];
    for (int i = 0; i < SlotCount; ++i)
        r.actions[static_cast<size_t>(i)] = fields[static_cast<size_t>(2 + i)];
    return r;
}

QString ServiceRecord::line() const
{
    QString text = displayName + u';' + keyName + u';';
    for (const QString& slot : actions)
        text += slot + u';';
    return text;
}

QString ServiceRecord::actionColumn() const
{
    return actionColumn(actions);
}

QString ServiceRecord::actionColumn(const std::array<QString, SlotCount>& actions)
{
    const QLatin1String separator("   ");
    // Five slots have four gaps, so 12 blanks even when every slot is empty.
    qsizetype size = separator.size() * (SlotCount - 1);
    for (const QString& slot : actions)
        size += slot.size();
    QString text;
    text.reserve(size);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0)
            text += separator;
        text += actions[i];
    }
    return text;
}

} // namespace wl
