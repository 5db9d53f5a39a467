#include "common/DateText.h"

#include "platform/Platform.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <limits>

namespace wl {

namespace {

QDateTime fromLocalMs(std::int64_t localMs)
{
    return QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
}

// The formats of the locale in force, worked out again only when the locale changes. The checks write a date
// and a time for every line, so the texts of the last second are kept as well.
struct Formats {
    QLocale locale;
    QString date;
    QString time;
    std::int64_t second = std::numeric_limits<std::int64_t>::min();
    QString dateText;
    QString timeText;
};

Formats& formats()
{
    static Formats f{QLocale(QLocale::C), {}, {}};
    static bool made = false;
    const QLocale current;
    if (!made || current != f.locale) {
        made = true;
        f.locale = current;
        f.date = current.dateFormat(QLocale::ShortFormat);
        if (!f.date.contains(QLatin1String("yyyy")))
            f.date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        // The long form carries the seconds; the zone name is no part of a local time.
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
        f.time = current.timeFormat(QLocale::LongFormat);
        f.time.replace(zone, QStringLiteral(" "));
        f.time = f.time.trimmed();
        f.second = std::numeric_limits<std::int64_t>::min();
    }
    return f;
}

Formats& formatsAt(std::int64_t localMs)
{
    Formats& f = formats();
    const std::int64_t second = localMs >= 0 ? localMs / 1000 : (localMs - 999) / 1000;
    if (second != f.second) {
        const QDateTime at = fromLocalMs(second * 1000);
        f.dateText = f.locale.toString(at.date(), f.date);
        f.timeText = f.locale.toString(at.time(), f.time);
        f.second = second;
    }
    return f;
}

} // namespace

std::int64_t DateText::now()
{
    return platform::platform().sys.clock->localNowMs();
}

QString DateText::date(std::int64_t localMs)
{
    return formatsAt(localMs).dateText;
}

QString DateText::time(std::int64_t localMs)
{
    return formatsAt(localMs).timeText;
}

QString DateText::dateTime(std::int64_t localMs)
{
    return date(localMs) + u' ' + time(localMs);
}

std::optional<std::int64_t> DateText::parseDateTime(const QString& text)
{
    const Formats& f = formats();
    const QDateTime read = f.locale.toDateTime(text, f.date + u' ' + f.time);
    if (!read.isValid())
        return std::nullopt;
    return QDateTime(read.date(), read.time(), Qt::UTC).toMSecsSinceEpoch();
}

std::int64_t DateText::latest()
{
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace wl
