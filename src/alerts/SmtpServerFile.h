#pragma once

// The SMTPServer file: server, port and sender address, one a line. A line that is missing, or a port that
// does not convert to a 16-bit integer, leaves its value as it was.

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
    // The port text as the toolkit's CInt reads it (halves to even); none when it is no number or too big.
    static std::optional<std::int16_t> port(const QString& text);
};

} // namespace wl
