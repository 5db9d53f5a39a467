#include "alerts/SmtpServerFile.h"

#include "common/DataFolder.h"
#include "common/TextFiles.h"

#include <cmath>
#include <limits>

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
        if (const std::optional<std::int16_t> value = port(read.lines[1]))
            mail.smtpport = *value;
    }
    if (read.lines.size() > 2)
        mail.smtpsender = read.lines[2];
    return true;
}

std::optional<std::int16_t> SmtpServerFile::port(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace wl
