/*
 * Creates mail sessions tied to this object, or returns null with an error while creation is set
 * to fail.
 */
#include "platform/sim/SimMapi.h"

#include "platform/sim/SimMapiSession.h"

namespace wl::platform {

namespace {
constexpr const char* CANT_CREATE_OBJECT_TEXT = "ActiveX component can't create object";
} // namespace

std::unique_ptr<IMapiSession> SimMapi::CreateSession(AutomationError& error)
{
    if (m_createFails) {
        error = {VB_E_CANT_CREATE_OBJECT, CANT_CREATE_OBJECT_TEXT};
        return nullptr;
    }
    // Clears an error left by an earlier call.
    error = {};
    return std::make_unique<SimMapiSession>(*this);
}

} // namespace wl::platform
