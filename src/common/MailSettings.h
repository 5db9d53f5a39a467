#pragma once

// The mail transport and its settings, loaded from MailProfile and SMTPServer.

#include <QString>
#include <cstdint>

namespace wl {

struct MailSettings {
    bool usesmtp = false; // true: SMTP, false: MAPI
    QString smtpserver;
    std::uint16_t smtpport = 0; // 1..65535; 0 until a valid port is loaded
    QString smtpsender;
    QString mapiprofile;
    bool testmailpending = false; // a test button of the e-mail options runs OK: the window stays open
    // The SMTP send in progress (alert or test) and the ticks of its reply wait.
    bool smtpbusy = false;
    int smtpwaitcount = 0;
};

} // namespace wl
