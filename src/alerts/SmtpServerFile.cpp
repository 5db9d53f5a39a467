/*
 * Fills the caller's MailSettings from the lines of the file by position, overwriting just the
 * values it can supply, so whatever the caller set beforehand stays as the default. The second
 * line passes through port() before it is stored.
 */
#include "alerts/SmtpServerFile.h"

#include "common/DataFolder.h"
#include "common/TextFiles.h"

namespace wl {

bool SmtpServerFile::load(MailSettings& mail)
{
    const QString path = DataFolder::path(QString::fromLatin1(datafile::SMTPServer));
    if (!TextFiles::exists(path))
        return false;
    const LinesRead read = TextFiles::readLines(path, 3);
    if (read.lines.size() > 0)
        mail.smtpserver = read.lines[0];
    if (read.lines.size() > 1) {
        if (const std::optional<std::uint16_t> value = port(read.lines[1]))
            mail.smtpport = *value;
    }
    if (read.lines.size() > 2)
        mail.smtpsender = read.lines[2];
    return true;
}

std::optional<std::uint16_t> SmtpServerFile::port(const QString& text)
{
    const QString digits = text.trimmed();
    // At most five digits keeps the sum at 99999 or less, far from overflowing; leading zeros
    // count, so "000025" is refused.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace wl
