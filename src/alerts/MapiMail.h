#pragma once

// One MAPI message through a session of its own: created, logged on with the profile (no dialog), the
// message sent, and the session logged off on every path once it exists.

#include "platform/MapiSession.h"

#include <string>

namespace wl {

// The first failure's error; none when all went through.
platform::AutomationError sendMapiMessage(const std::string& profileName, const platform::MapiMessage& message);

} // namespace wl
