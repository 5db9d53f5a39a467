/*
 * Turns local clock times, held as milliseconds, into text in the default locale and back. The
 * values are labelled UTC, so Qt applies no zone or daylight-saving shift to them. Writing and
 * parsing share the same two formats and must stay in step.
 */
#include "monitoring/DateText.h"

#include "platform/Platform.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace wl {

namespace {

QString dateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test keeps yyyy from being doubled; d/M/yy becomes d/M/yyyy, so the century survives
    // parsing.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString timeFormat()
{
    // The long form carries the seconds; the zone name is no part of a local time.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // HH:mm:ss t becomes HH:mm:ss once the blank left here is trimmed.
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

QDateTime fromLocalMs(std::int64_t localMs)
{
    return QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
}

} // namespace

std::int64_t DateText::now()
{
    return platform::platform().sys.clock->localNowMs();
}

QString DateText::date(std::int64_t localMs)
{
    return QLocale().toString(fromLocalMs(localMs).date(), dateFormat());
}

QString DateText::time(std::int64_t localMs)
{
    return QLocale().toString(fromLocalMs(localMs).time(), timeFormat());
}

QString DateText::dateTime(std::int64_t localMs)
{
    return date(localMs) + u' ' + time(localMs);
}

std::optional<std::int64_t> DateText::parseDateTime(const QString& text)
{
    const QString format = dateFormat() + u' ' + timeFormat();
    const QDateTime read = QLocale().toDateTime(text, format);
    if (!read.isValid())
        return std::nullopt;
    // The parsed value is in the system's zone; rebuilding it from its clock fields keeps 09:30 at
    // 09:30. Milliseconds are not in the text and come back as 0.
    return QDateTime(read.date(), read.time(), Qt::UTC).toMSecsSinceEpoch();
}

std::int64_t DateText::latest()
{
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace wl
