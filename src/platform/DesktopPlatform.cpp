/*
 * Holds the concrete services in one Parts object and hands out raw pointers to them. The
 * constructor builds the parts and, for a simulated network, chooses its description and keeps the
 * text of any file problem. install() then gathers the addresses into a Platform and makes it
 * current through a PlatformScope, and reportLoadError() shows the kept text.
 */
#include "platform/DesktopPlatform.h"

#include "platform/AnsiCodePage.h"
#ifdef _WIN32
#include "platform/win32/Win32Services.h"
#else
#include "platform/linux/LinuxIcmpEcho.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/LinuxSound.h"
#include "platform/linux/SystemClock.h"
#endif
#include "platform/linux/LinuxSingleInstance.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/QtEventPump.h"
#include "platform/linux/QtMessageBoxes.h"
#include "platform/linux/QtTcpClient.h"
#include "platform/linux/QtTimerService.h"
#include "platform/linux/QtTrayIcon.h"
#include "platform/sim/DemoNetwork.h"
#include "platform/sim/NetworkFile.h"
#include "platform/sim/SimulatedPlatform.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <optional>

namespace wl::platform {

// Member order matters: the sound and the simulated network are built on the clock and the echo
// service, so those come first and are destroyed after them.
struct DesktopPlatform::Parts {
    explicit Parts(const QString& folder) : instance(folder) {}

#ifdef _WIN32
    Win32SystemServices real;
    // These references let the constructor name clock and icmp alike on both systems.
    Win32Clock& clock = real.clock;
    Win32IcmpEcho& icmp = real.icmp;
#else
    SystemClock clock;
    LinuxIcmpEcho icmp;
    LinuxShell shell;
    LinuxSound sound{clock};
#endif
    LinuxSingleInstance instance;
    std::unique_ptr<SimulatedPlatform> network; // null: the real network
    QtMessageBoxes msg;
    QtDialogs dialogs;
    QtTrayIcon tray;
    QtEventPump events;
    QtTimerService timers;
    QtTcpClientFactory tcp;
    // Declared last so that it is destroyed first: the previous platform is back before the
    // services this one points to are gone.
    std::optional<PlatformScope> scope;
};

namespace {

NetworkDescription networkFor(const QString& folder, QString& fileError)
{
    const NetworkDescription demo =
        demoNetwork(ansi::fromUtf16(QSysInfo::machineHostName().toUpper().toStdU16String()));
    const QString path = QDir(folder).filePath(NETWORK_FILE_NAME);
    if (!QFile::exists(path)) {
        QString writeError;
        // The demo network is returned whether or not the write succeeds; only fileError tells the
        // two apart.
        if (!writeNetworkFile(path, demo, &writeError))
            fileError = writeError + "\n\nThe built-in demo network is used; the next start writes the file again.";
        return demo;
    }
    NetworkLoadResult loaded = loadNetworkFile(path);
    if (loaded.network)
        return *loaded.network;
    fileError = loaded.error + "\n\nThe built-in demo network is used; the file is left as it is.";
    return demo;
}

} // namespace

DesktopPlatform::DesktopPlatform(const QString& folder, bool simulated)
    : m_parts(std::make_unique<Parts>(folder))
{
    if (simulated || !hasRealNetwork())
        m_parts->network = std::make_unique<SimulatedPlatform>(networkFor(folder, m_networkFileError), m_parts->clock,
                                                               &m_parts->icmp);
}

// Defined here because destroying m_parts needs the complete Parts type.
DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::install()
{
    Platform p;
#ifdef _WIN32
    m_parts->real.fill(p.sys);
#else
    p.sys.clock = &m_parts->clock;
    p.sys.shell = &m_parts->shell;
    p.sys.sound = &m_parts->sound;
#endif
    // Runs after the real services are filled in, so whatever the simulated network sets replaces
    // them; the instance pointer is assigned afterwards and stays the local one.
    if (m_parts->network)
        m_parts->network->fill(p.sys);
    p.sys.instance = &m_parts->instance;
    p.ui.msg = &m_parts->msg;
    p.ui.dialogs = &m_parts->dialogs;
    p.ui.tray = &m_parts->tray;
    p.ui.events = &m_parts->events;
    p.ui.timers = &m_parts->timers;
    p.ui.tcp = &m_parts->tcp;
    // On a repeated call emplace() ends the old scope first, which restores the previous platform,
    // and then installs anew.
    m_parts->scope.emplace(p);
}

void DesktopPlatform::reportLoadError()
{
    if (m_networkFileError.isEmpty())
        return;
    // Start-up goes on with the demo network: the box does not wait.
    m_parts->msg.Notice(m_networkFileError, mb::Exclamation, "Wardline");
}

} // namespace wl::platform
