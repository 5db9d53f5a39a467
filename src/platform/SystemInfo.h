#pragma once

// Computer name, platform version and the single-instance rule.

#include <cstdint>
#include <functional>
#include <string>

namespace wl::platform {

struct OsVersionInfo {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = 0;
    std::string csdVersion;
};

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    virtual std::string GetComputerNameA() = 0;
    // false when the call fails (the record size is not the published one).
    virtual bool GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info) = 0;
};

// The file in the data folder whose lock marks the copy that runs on it.
inline constexpr const char* INSTANCE_LOCK_FILE_NAME = ".wardline.lock";

class ISingleInstance {
public:
    virtual ~ISingleInstance() = default;
    // True when another copy of the program already runs on the same data folder (App.PrevInstance). The
    // first copy claims the data folder the first time this is asked; the claim lasts as long as the process.
    virtual bool PrevInstance() = 0;
    // The Win32 error code of a claim that could not be made for another reason than a running copy (the data
    // folder cannot hold the lock): such a copy must not run either. ERROR_SUCCESS (0) otherwise.
    virtual std::uint32_t ClaimError() = 0;
    // Ask the running copy to bring its main window to the front (its window menu's Restore).
    virtual void ActivatePrevInstance() = 0;
    // In the first copy: what runs when a later copy asks it to come to the front.
    virtual void setActivationHandler(std::function<void()> handler) = 0;
};

} // namespace wl::platform
