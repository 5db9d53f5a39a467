#include "common/DateText.h"

#include "common/Ansi.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <limits>

namespace wl {

namespace {

QDateTime fromLocalMs(std::int64_t localMs)
{
    return QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
}

// Applies edit to the parts of a format outside its quoted texts, which stay as they are.
template <typename Edit> QString editUnquoted(const QString& format, Edit edit)
{
    QString out;
    QString run;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            if (!quoted) {
                edit(run);
                out += run;
                run.clear();
            }
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else {
            run += c;
        }
    }
    edit(run);
    return (out + run).simplified();
}

// The long time form without its zone, which is no part of a local time, nor the brackets and the separator
// that held it. CLDR's flexible day period "B", which Qt does not know and would write as a letter, is the
// AM/PM marker.
QString withoutZone(const QString& format)
{
    static const QRegularExpression zone(QStringLiteral("[,;]?\\s*[(\\[]?\\s*t+\\s*[)\\]]?"));
    return editUnquoted(format, [](QString& part) {
        part.replace(zone, QString());
        part.replace(u'B', QStringLiteral("AP"));
    });
}

// The same time on the 24-hour clock, without the AM/PM marker.
QString twentyFourHour(const QString& format)
{
    static const QRegularExpression marker(QStringLiteral("\\s*(AP|ap|A|a)\\s*"));
    return editUnquoted(format, [](QString& part) {
        part.replace(marker, QStringLiteral(" "));
        part.replace(u'h', u'H');
    });
}

// The format without what ANSI cannot hold: a quoted text holding such a character goes as a whole, any other
// such character alone.
QString ansiOnly(const QString& format)
{
    const auto holds = [](const QString& text) { return fromAnsi(toAnsi(text)) == text; };
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'') {
            qsizetype close = format.indexOf(u'\'', i + 1);
            if (close < 0)
                close = format.size() - 1;
            const QString quoted = format.mid(i, close - i + 1);
            if (holds(quoted))
                out += quoted;
            i = close;
        } else if (holds(format[i])) {
            out += format[i];
        }
    }
    // A separator left alone at the end stood after a dropped text ("d.MM.yyyy 'г'.").
    static const QRegularExpression dangling(QStringLiteral("\\s+[.,;]$"));
    return out.simplified().remove(dangling);
}

// Whether the time is on the 12-hour clock.
bool twelveHour(const QString& time)
{
    return twentyFourHour(time) != time;
}

// Whether the locale writes every date and time in these forms as ANSI text that it reads back: both halves
// of the day, one- and two-digit fields, the first and the last day of a month and of the years the program
// holds.
bool serves(const QLocale& locale, const QString& date, const QString& time)
{
    static const std::array<QDateTime, 6> probes = {QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::UTC),
                                                    QDateTime(QDate(2000, 2, 29), QTime(9, 5, 7), Qt::UTC),
                                                    QDateTime(QDate(2026, 6, 30), QTime(12, 30, 59), Qt::UTC),
                                                    QDateTime(QDate(2026, 12, 18), QTime(21, 5, 9), Qt::UTC),
                                                    QDateTime(QDate(2026, 10, 1), QTime(11, 59, 1), Qt::UTC),
                                                    QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)};
    const QString both = date + u' ' + time;
    for (const QDateTime& at : probes) {
        const QString text = locale.toString(at.date(), date) + u' ' + locale.toString(at.time(), time);
        if (fromAnsi(toAnsi(text)) != text)
            return false;
        const QDateTime read = locale.toDateTime(text, both);
        if (!read.isValid() || read.date() != at.date() || read.time() != at.time())
            return false;
    }
    return true;
}

// The formats of the locale in force, worked out again only when the locale changes. The checks write a date
// and a time for every line, so the texts of the last second are kept as well.
struct Formats {
    QLocale locale;
    // What writes and reads the texts: the locale in force, or the C locale where that one cannot read its own
    // digits back.
    QLocale writer;
    QString date;
    QString time;
    std::int64_t second = std::numeric_limits<std::int64_t>::min();
    QString dateText;
    QString timeText;
    QByteArray ansiText; // both, as ANSI
};

// The locale's short date (with a four-digit year) and long time without the zone, in the first form that is
// ANSI and reads back: the locale's own; on the 24-hour clock; the date without what ANSI cannot hold in the C
// locale's digits, with a plain time on the locale's clock; the ISO form as the last resort.
void choose(Formats& f, const QLocale& current)
{
    QString date = current.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString time = withoutZone(current.timeFormat(QLocale::LongFormat));
    const QLocale c = QLocale::c();
    const struct {
        QLocale writer;
        QString date;
        QString time;
    } forms[] = {{current, date, time},
                 {current, date, twentyFourHour(time)},
                 {c, ansiOnly(date), twelveHour(time) ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss")},
                 {c, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")}};
    f.locale = current;
    for (const auto& form : forms) {
        f.writer = form.writer;
        f.date = form.date;
        f.time = form.time;
        if (serves(form.writer, form.date, form.time))
            return;
    }
}

Formats& formats()
{
    static Formats f;
    static bool made = false;
    const QLocale current;
    if (!made || current != f.locale) {
        made = true;
        choose(f, current);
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
        f.dateText = f.writer.toString(at.date(), f.date);
        f.timeText = f.writer.toString(at.time(), f.time);
        f.ansiText = toAnsi(f.dateText + u' ' + f.timeText);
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

QByteArray DateText::ansiDateTime(std::int64_t localMs)
{
    return formatsAt(localMs).ansiText;
}

std::optional<std::int64_t> DateText::parseDateTime(const QString& text)
{
    const Formats& f = formats();
    const QDateTime read = f.writer.toDateTime(text, f.date + u' ' + f.time);
    if (!read.isValid())
        return std::nullopt;
    return QDateTime(read.date(), read.time(), Qt::UTC).toMSecsSinceEpoch();
}

std::int64_t DateText::latest()
{
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace wl
