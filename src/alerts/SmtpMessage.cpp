/*
 * Builds the texts of a mail and offers the checks and the greeting name that go with them. The
 * alert subject and body are read from the global check context and action results at the moment
 * of the call. A Moment from now() supplies the Date line, which message() puts among the other
 * headers before it adds the body and the closing dot. Nothing is kept between calls.
 */
#include "alerts/SmtpMessage.h"

#include "common/Ansi.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace wl {

namespace {

const char* const WeekDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QDateTime localDateTime(std::int64_t localMs)
{
    // localMs counts local time as if it were UTC; the fields are the local date and time.
    return QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
}

// "+hhmm" or "-hhmm".
QString zoneText(std::int32_t offsetSeconds)
{
    // Seconds are dropped, and the sign is taken before the value is made positive, so the
    // division and remainder work on a positive number. For example -12600 gives -210 minutes,
    // then 3 and 30, and so "-0330".
    int offset = offsetSeconds / 60;
    const QChar sign = offset < 0 ? u'-' : u'+';
    offset = offset < 0 ? -offset : offset;
    return sign + QStringLiteral("%1%2").arg(offset / 60, 2, 10, QChar(u'0')).arg(offset % 60, 2, 10, QChar(u'0'));
}

// A header value on its one line.
QString headerValue(QString value)
{
    // The pair goes first so that a CR LF becomes one blank and not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

bool SmtpMessage::hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool SmtpMessage::hasAddressSeparator(const QString& text)
{
    return text.contains(u'<') || text.contains(u'>') || text.contains(u',');
}

QByteArray SmtpMessage::heloName(const QString& computerName)
{
    QByteArray name;
    for (const QChar c : computerName) {
        const char16_t u = c.unicode();
        // Explicit ASCII ranges keep out letters such as "ü" and make the cast to char lossless:
        // "Büro-1" becomes "Bro-1".
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
            u == u'.' || u == u'_')
            name += static_cast<char>(u);
    }
    return name.isEmpty() ? QByteArray("localhost") : name;
}

QString SmtpMessage::alertSubject()
{
    const CheckContext& c = globals().check;
    return QStringLiteral("Service Status ") + c.checkserver + u' ' + c.checkservicekey + u' ' + c.checkstate;
}

QString SmtpMessage::alertBody(std::int64_t localMs, int resultCount)
{
    const CheckContext& c = globals().check;
    const ActionResults& r = globals().results;
    QString body = QStringLiteral("Wardline has noticed that on: ") + DateText::date(localMs) +
                   QStringLiteral("  at: ") + DateText::time(localMs) + QStringLiteral("   the Service:  ") +
                   c.checkservicekey + QStringLiteral("  on Computer: ") + c.checkserver + QStringLiteral(" is ") +
                   c.checkstate;
    const QString* const results[] = {&r.restartresult, &r.startprogramresult, &r.alertresult, &r.netsendresult,
                                      &r.playsoundresult};
    // The array's order decides what a smaller count leaves out: 3 stops before the net-send and
    // sound results. The second bound keeps the index inside the array, and an empty result still
    // adds its two blanks.
    for (int i = 0; i < resultCount && i < 5; ++i)
        body += QStringLiteral("  ") + *results[i];
    return body;
}

SmtpMessage::Moment SmtpMessage::now()
{
    platform::IClock& clock = *platform::platform().sys.clock;
    // The offset read before and after the time: the same twice, so the time lies in that offset's span.
    Moment at;
    // If the offset goes from 3600 to 7200 between the two reads, they differ and everything is
    // read again. After three attempts the last reading is used as it stands.
    for (int attempt = 0; attempt < 3; ++attempt) {
        at.utcOffsetSeconds = clock.utcOffsetSeconds();
        at.localMs = clock.localNowMs();
        if (clock.utcOffsetSeconds() == at.utcOffsetSeconds)
            break;
    }
    return at;
}

QString SmtpMessage::dateLine(std::int64_t localMs, const QTimeZone& zone)
{
    const QDateTime t = localDateTime(localMs);
    const QDateTime local(t.date(), t.time(), zone);
    // A local time that QDateTime does not accept in this zone gets offset 0, written as "+0000".
    return dateLine({localMs, local.isValid() ? local.offsetFromUtc() : 0});
}

QString SmtpMessage::dateLine(const Moment& at)
{
    const QDateTime t = localDateTime(at.localMs);
    const QDate d = t.date();
    // Qt counts weekdays from 1 for Monday and months from 1, hence the subtraction for both
    // tables. The names come from the tables and not from a locale, so they stay English on every
    // system.
    return QStringLiteral("Date: ") + QString::fromLatin1(WeekDays[d.dayOfWeek() - 1]) + QStringLiteral(", ") +
           QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0')) + u' ' + QString::fromLatin1(Months[d.month() - 1]) +
           u' ' + QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0')) + u' ' + t.time().toString("HH:mm:ss") + u' ' +
           zoneText(at.utcOffsetSeconds);
}

QByteArray SmtpMessage::message(const Parts& p, const Moment& at)
{
    QStringList lines;
    lines << headerValue(QStringLiteral("From: ") + p.senderName + QStringLiteral(" <") + p.senderAddress + u'>');
    lines << dateLine(at);
    lines << headerValue(QStringLiteral("X-Mailer: ") + p.mailer);
    lines << headerValue(QStringLiteral("To: ") + p.recipientName + QStringLiteral(" <") + p.recipientAddress + u'>');
    lines << headerValue(QStringLiteral("Subject: ") + p.subject);
    // The empty line separates the headers from the body; without it the first body lines would be
    // read as headers.
    lines << QString();
    QString body = p.body;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\r', u'\n');
    lines << body.split(u'\n');
    lines << QString();
    QByteArray bytes;
    for (const QString& line : lines) {
        // A body line holding only "." would otherwise end the mail early. The body "Hi", ".x" is
        // sent as "Hi", "..x", an empty line and the closing ".".
        if (line.startsWith(u'.'))
            bytes += '.';
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    // Added outside the loop, which would have doubled this dot.
    bytes += ".\r\n";
    return bytes;
}

} // namespace wl
