#pragma once

// The texts of SMTP mail: the alert's subject and body, the nine lines sent after DATA and the job-log
// lines of a send.

#include <QByteArray>
#include <QString>
#include <cstdint>

class QTimeZone;

namespace wl {

class SmtpMessage final {
public:
    SmtpMessage() = delete;

    // Every failure line of an SMTP send begins with this.
    static constexpr char ErrorPrefix[] = "Error on sending email via smtp Server : ";
    static constexpr char NoValidResponse[] =
        "Error on sending email via smtp Server : No valid responce from SMTP server";
    static constexpr char TimeOut[] =
        "Error on sending email via smtp Server : Time out while connecting to SMTP server";
    static constexpr char SentTo[] = "Email sent to ";
    static constexpr char AlertMailer[] = "Wardline";
    static constexpr char TestMailer[] = "Ombrelay";

    // The text holds a carriage return or a line feed: it cannot go on a command or header line.
    static bool hasLineBreak(const QString& text);
    // The text holds "<", ">" or ",": where one address stands (a sender or recipient, its name or address),
    // these would end it and begin another.
    static bool hasAddressSeparator(const QString& text);
    // The computer's name as the greeting gives it: only the letters, digits, '-', '.' and '_' of ASCII,
    // "localhost" when none is left.
    static QByteArray heloName(const QString& computerName);

    // "Service Status " and the check's server, service key and state, single blanks between them.
    static QString alertSubject();
    // The alert body on one line: the check context, then the first resultCount action results (3 or 5),
    // each behind two blanks.
    static QString alertBody(std::int64_t localMs, int resultCount);

    // A local time and the offset from UTC in force at that moment.
    struct Moment {
        std::int64_t localMs = 0;
        std::int32_t utcOffsetSeconds = 0;
    };
    // Now, by the platform's clock: the local time and its offset read as one moment, also when the offset
    // changes meanwhile.
    static Moment now();

    // "Date: Fri, 18 Dec 2026 09:00:00 +0100": English names, the local time and its offset from UTC.
    static QString dateLine(const Moment& at);
    // The same for a local time of the given zone (in an hour that repeats, the zone's own choice).
    static QString dateLine(std::int64_t localMs, const QTimeZone& zone);

    struct Parts {
        QString senderName;
        QString senderAddress;
        QString mailer;
        QString recipientName;
        QString recipientAddress;
        QString subject;
        QString body; // lines separated by CR LF
    };
    // The message as sent: every line ends with CR LF (the body's CR, LF and CR LF alike), a line beginning
    // with "." gets a second one in front, and the closing "." line ends it. A line break in a header value
    // becomes a blank, so no value adds a header. Bytes in the system code page.
    static QByteArray message(const Parts& parts, const Moment& at);
};

} // namespace wl
