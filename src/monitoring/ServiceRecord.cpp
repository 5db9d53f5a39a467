#include "monitoring/ServiceRecord.h"

#include <QStringList>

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
    QStringList texts;
    for (const QString& slot : actions)
        texts << slot;
    return texts.join(QStringLiteral("   "));
}

} // namespace wl
