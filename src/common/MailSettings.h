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
    bool testmailpending = false; // a test button of the e-mail options runs OK: the window stays open
    // The SMTP send in progress (alert or test), its latest arrival and the ticks of its reply wait.
    bool smtpbusy = false;
    QString smtpreply;
    std::int16_t smtpwaitcount = 0;
};

} // namespace wl
