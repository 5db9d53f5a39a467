/*
 * Keeps one session's logon state and profile, and works on the outbox and the session count of
 * the SimMapi it refers to.
 */
#pragma once

// One session of the simulated mail system.

#include "platform/MapiSession.h"

#include <string>

namespace wl::platform {

class SimMapi;

class SimMapiSession final : public IMapiSession {
public:
    explicit SimMapiSession(SimMapi& mapi) : m_mapi(mapi) {}

    AutomationError Logon(const std::string& profileName, bool showDialog) override;
    AutomationError SendMessage(const MapiMessage& message) override;
    AutomationError Logoff() override;

    // Each text is returned together with the MAPI_E_ code it names.
    static constexpr const char* LOGON_FAILED_TEXT = "[Collaboration Data Objects - [MAPI_E_LOGON_FAILED(80040111)]]";
    static constexpr const char* NOT_LOGGED_ON_TEXT = "[Collaboration Data Objects - [MAPI_E_NOT_LOGGED_ON(80040102)]]";
    static constexpr const char* NOT_FOUND_TEXT = "[Collaboration Data Objects - [MAPI_E_NOT_FOUND(8004010F)]]";

private:
    SimMapi& m_mapi;
    bool m_loggedOn = false;
    // Set by a successful Logon and kept after Logoff; it is read only while m_loggedOn is true.
    std::string m_profile;
};

} // namespace wl::platform
