#pragma once

// The check in progress: written by the checks, read by the failure actions, the alert mail and net send.

#include <QString>

namespace wl {

struct CheckContext {
    QString checkserver;
    QString checkservicekey;
    QString checkstate; // the state text of the last successful scheduled query
    QString lasterror;
    // The five action slots of the record in hand; an empty slot is "".
    QString action1;
    QString action2;
    QString action3;
    QString action4;
    QString action5;
    // The arguments cut from an e-mail and a net-send slot.
    QString emailrecipient;
    QString netsendtarget;
};

} // namespace wl
