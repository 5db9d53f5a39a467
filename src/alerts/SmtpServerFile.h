#pragma once

// The SMTPServer file: server, port and sender address, one a line. A line that is missing, or a port that
// is no whole number from 1 to 65535, leaves its value as it was.

#include "common/MailSettings.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace wl {

class SmtpServerFile final {
public:
    SmtpServerFile() = delete;

    // Loads the three values from the file in the data folder; false when there is no such file.
    static bool load(MailSettings& mail);
    // A port: digits only (blanks around them allowed), 1 to 65535; none for any other text.
    static std::optional<std::uint16_t> port(const QString& text);
};

} // namespace wl
