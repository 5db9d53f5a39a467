/*
 * Fills the record with fixed version numbers and the configurable platform id; a refused size
 * leaves the caller's record untouched.
 */
#include "platform/scripted/ScriptedSystemInfo.h"

#include "platform/Win32Types.h"

namespace wl::platform {

bool ScriptedSystemInfo::GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info)
{
    if (recordSize != win32::OSVERSIONINFO_SIZE)
        return false;
    info.majorVersion = 5;
    info.minorVersion = 1;
    info.buildNumber = 2600;
    info.platformId = m_platformId;
    info.csdVersion.clear();
    return true;
}

} // namespace wl::platform
