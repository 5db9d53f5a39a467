#pragma once

// Dates and times as the program writes them: the locale's short date (with a four-digit year) and its long
// time without its zone (and without the brackets or separator around it), made from the platform clock's
// local time. A date-time text is the date, one blank and the time; in every locale it reads back to the
// same second: a locale that cannot read its own form back writes the 24-hour clock, or the same forms in
// the C locale's digits.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace wl {

class DateText final {
public:
    DateText() = delete;

    // The platform clock's local time, in milliseconds since 1970-01-01 00:00 local time.
    static std::int64_t now();

    static QString date(std::int64_t localMs);
    static QString time(std::int64_t localMs);
    static QString dateTime(std::int64_t localMs);
    // dateTime() as the ANSI bytes the files hold.
    static QByteArray ansiDateTime(std::int64_t localMs);
    // A text made by dateTime() back to its local milliseconds; none for any other text.
    static std::optional<std::int64_t> parseDateTime(const QString& text);

    // The latest moment a date-time may hold: 9999-12-31 23:59:59.
    static std::int64_t latest();
};

} // namespace wl
