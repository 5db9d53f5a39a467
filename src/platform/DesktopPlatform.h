#pragma once

// The platform the program runs with on this machine: on Windows its real system services, or on request
// (and always on Linux) the simulated Windows network described by SimulatedNetwork.json in the program's
// folder, over the real parts of the machine (ICMP for names outside the network, the shell, sound, the
// single-instance rule, the clock); the Qt window-side services either way.

#include "platform/Platform.h"

#include <QString>
#include <memory>

namespace wl::platform {

class DesktopPlatform final {
public:
    // Whether this build has a real Windows network to run on.
    static constexpr bool hasRealNetwork()
    {
#ifdef _WIN32
        return true;
#else
        return false;
#endif
    }

    // folder: the program's folder. The simulated network runs when asked for or when the build has no real
    // one; a missing network file is then written to the folder with the demo network first, and a file
    // that cannot be read or written leaves the demo network in force.
    explicit DesktopPlatform(const QString& folder, bool simulated = true);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Installs the platform for the lifetime of this object.
    void install();
    // After install(): a network file that could not be read or written is reported in a notice (it does not
    // wait).
    void reportLoadError();
    // What reportLoadError() reports; empty when the file served.
    const QString& networkFileError() const { return m_networkFileError; }

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    QString m_networkFileError;
};

} // namespace wl::platform
