/*
 * Logs a session on and off and puts its messages into the outbox of the SimMapi behind it.
 * SendMessage needs a successful Logon first, and records the profile given there.
 */
#include "platform/sim/SimMapiSession.h"

#include "platform/sim/SimMapi.h"

namespace wl::platform {

AutomationError SimMapiSession::Logon(const std::string& profileName, bool showDialog)
{
    if (!m_mapi.m_network.isMapiProfile(profileName)) {
        m_loggedOn = false;
        return {MAPI_E_LOGON_FAILED, LOGON_FAILED_TEXT};
    }
    // A repeated logon may change the profile but is not counted again.
    if (!m_loggedOn)
        ++m_mapi.m_loggedOn;
    m_loggedOn = true;
    m_profile = profileName;
    return {};
}

AutomationError SimMapiSession::SendMessage(const MapiMessage& message)
{
    if (!m_loggedOn)
        return {MAPI_E_NOT_LOGGED_ON, NOT_LOGGED_ON_TEXT};
    // Resolve: a name of blanks only matches no address book entry.
    if (message.recipientName.find_first_not_of(' ') == std::string::npos)
        return {MAPI_E_NOT_FOUND, NOT_FOUND_TEXT};
    m_mapi.m_outbox.push_back({m_profile, message.subject, message.text, message.recipientName});
    return {};
}

AutomationError SimMapiSession::Logoff()
{
    // Logging off without a logon succeeds and leaves the count alone.
    if (m_loggedOn)
        --m_mapi.m_loggedOn;
    m_loggedOn = false;
    return {};
}

} // namespace wl::platform
