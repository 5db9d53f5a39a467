#pragma once

// Net send: a message about the service in the check context to a user or computer, through the messenger
// service.

#include <QString>
#include <cstdint>

namespace wl {

// "Wardline:  On  <server>  the service <key> is <state>" from the check context.
QString NetSendText();

// The outcome text of a send to target for the messenger's result code.
QString NetSendResultText(std::uint32_t code, const QString& target);

// Trims target of blanks in place, sends NetSendText() to it, appends the outcome to the job log and keeps it
// in netsendresult. With netsendtest set the outcome is also shown; the flag is cleared on every path.
void SendNetMessage(QString& target);

} // namespace wl
