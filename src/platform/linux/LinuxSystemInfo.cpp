/*
 * Answers two system queries: the host name, cut to the caller's buffer and capitalised, and a
 * fixed version record.
 */
#include "platform/linux/LinuxSystemInfo.h"

#include "platform/Win32Types.h"

#include <unistd.h>

namespace wl::platform {

namespace {
// The caller's buffer holds 128 characters with the closing NUL.
constexpr std::size_t NameBufferSize = 128;
} // namespace

std::string LinuxSystemInfo::GetComputerNameA()
{
    // Zeroed and passed one byte short, so the name ends in a NUL even if gethostname cuts it
    // without one.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    std::string name(buffer);
    if (name.size() > NameBufferSize - 1)
        name.resize(NameBufferSize - 1);
    // Only ASCII letters change; other bytes stay.
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

bool LinuxSystemInfo::GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info)
{
    // Tested before any write, so a refused call leaves info untouched.
    if (recordSize != win32::OSVERSIONINFO_SIZE)
        return false;
    info.majorVersion = 5;
    info.minorVersion = 1;
    info.buildNumber = 2600;
    info.platformId = win32::VER_PLATFORM_WIN32_NT;
    info.csdVersion.clear();
    return true;
}

} // namespace wl::platform
