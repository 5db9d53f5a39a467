/*
 * Answers version queries with fixed figures and a settable platform id; a wrong record size fails
 * and leaves info untouched.
 */
#include "platform/sim/SimSystemInfo.h"

namespace wl::platform {

bool SimSystemInfo::GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info)
{
    if (recordSize != win32::OSVERSIONINFO_SIZE)
        return false;
    info.majorVersion = 5;
    info.minorVersion = 1;
    info.buildNumber = 2600;
    info.platformId = m_platformId;
    info.csdVersion = "Service Pack 2";
    return true;
}

} // namespace wl::platform
