#pragma once

// The MAPI session automation object "mapi.session": logon, one message through the outbox, logoff.
// Errors are automation errors: a number (negative for a failure the mail system reports, positive for a
// run-time failure such as an object that cannot be created) and its standard description.

#include <cstdint>
#include <memory>
#include <string>

namespace wl::platform {

struct AutomationError {
    std::int32_t number = 0;
    std::string description;
    explicit operator bool() const { return number != 0; }
};

inline constexpr std::int32_t MAPI_E_LOGON_FAILED = static_cast<std::int32_t>(0x80040111u);
inline constexpr std::int32_t MAPI_E_NOT_FOUND = static_cast<std::int32_t>(0x8004010Fu);
inline constexpr std::int32_t MAPI_E_NOT_LOGGED_ON = static_cast<std::int32_t>(0x80040102u);
inline constexpr std::int32_t VB_E_CANT_CREATE_OBJECT = 429;

struct MapiMessage {
    std::string subject;
    std::string text;
    std::string recipientName;
    int recipientType = 1; // primary recipient
};

class IMapiSession {
public:
    virtual ~IMapiSession() = default;
    virtual AutomationError Logon(const std::string& profileName, bool showDialog) = 0;
    // Outbox.Messages.Add, Subject, Text, Recipients.Add, Resolve without dialog, Send without dialog.
    virtual AutomationError SendMessage(const MapiMessage& message) = 0;
    virtual AutomationError Logoff() = 0;
};

class IMapi {
public:
    virtual ~IMapi() = default;
    // CreateObject("mapi.session"); null with the error when no session object is installed.
    virtual std::unique_ptr<IMapiSession> CreateSession(AutomationError& error) = 0;
};

} // namespace wl::platform
