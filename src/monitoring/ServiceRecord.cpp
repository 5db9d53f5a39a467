#include "monitoring/ServiceRecord.h"

#include "common/Ansi.h"

#include <QStringList>
#include <cstring>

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

namespace {

// The record's field texts in line order.
template <typename Record> auto fieldTexts(Record& r)
{
    return std::array{&r.displayName, &r.keyName,    &r.actions[0], &r.actions[1],
                      &r.actions[2],  &r.actions[3], &r.actions[4]};
}

} // namespace

ServiceRecord ServiceRecord::parse(QByteArrayView line, std::array<QByteArrayView, FieldCount>& fields,
                                   const ServiceRecord* above, const std::array<QByteArrayView, FieldCount>& aboveFields)
{
    ServiceRecord r;
    const auto texts = fieldTexts(r);
    fields = {};
    const char* at = line.data();
    const char* const end = at + line.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto* semicolon = static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(end - at)));
        if (!semicolon)
            break;
        const auto size = static_cast<std::size_t>(semicolon - at);
        fields[i] = QByteArrayView(at, static_cast<qsizetype>(size));
        // A field the record above lacks has no bytes at all.
        const QByteArrayView same = above ? aboveFields[i] : QByteArrayView();
        if (same.data() && static_cast<std::size_t>(same.size()) == size && std::memcmp(same.data(), at, size) == 0)
            *texts[i] = *fieldTexts(*above)[i];
        else
            *texts[i] = fromAnsi(at, static_cast<qsizetype>(size));
        at = semicolon + 1;
    }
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
