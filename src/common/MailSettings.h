#pragma once

// The mail transport and its settings, loaded from MailProfile and SMTPServer.

#include <QString>
#include <cstdint>

namespace wl {

struct MailSettings {
    bool usesmtp = false; // true: SMTP, false: MAPI
    QString smtpserver;
    std::int16_t smtpport = 0;
    QString smtpsender;
    QString mapiprofile;
};

} // namespace wl
