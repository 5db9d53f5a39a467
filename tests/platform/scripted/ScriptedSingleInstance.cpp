/*
 * Plays a later copy's request by running the stored handler synchronously, before returning.
 */
#include "platform/scripted/ScriptedSingleInstance.h"

namespace wl::platform {

bool ScriptedSingleInstance::requestActivation()
{
    if (!m_handler)
        return false;
    m_handler();
    return true;
}

} // namespace wl::platform
