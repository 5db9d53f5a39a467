/*
 * Sends one message in a session created for it, and sends only after a successful logon.
 */
#include "alerts/MapiMail.h"

#include "platform/Platform.h"

namespace wl {

platform::AutomationError sendMapiMessage(const std::string& profileName, const platform::MapiMessage& message)
{
    platform::AutomationError error;
    std::unique_ptr<platform::IMapiSession> session = platform::platform().sys.mapi->CreateSession(error);
    if (!session)
        return error;
    error = session->Logon(profileName, false);
    if (!error)
        error = session->SendMessage(message);
    // Runs after a failed logon or send too; its own error counts only when both succeeded.
    const platform::AutomationError loggedOff = session->Logoff();
    return error ? error : loggedOff;
}

} // namespace wl
