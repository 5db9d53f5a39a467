#pragma once

// The platform the program runs with on this machine: the simulated Windows network described by
// SimulatedNetwork.json in the program's folder, over the real parts of Linux (ICMP for names outside the
// network, the shell, sound, the single-instance rule, the clock) and the Qt window-side services.

#include "platform/Platform.h"

#include <QString>
#include <memory>

namespace wl::platform {

class DesktopPlatform final {
public:
    // folder: the program's folder. A missing network file is written there with the demo network first.
    explicit DesktopPlatform(const QString& folder);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Installs the platform for the lifetime of this object.
    void install();
    // After install(): a malformed network file is reported in a message box (the demo network runs).
    void reportLoadError();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    QString m_loadError;
};

} // namespace wl::platform
