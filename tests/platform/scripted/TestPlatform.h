#pragma once

// The whole platform for a test, installed for the object's lifetime: the fake clock and timers, the
// scripted window-side services, a recording shell and sound device, a scripted computer and instance
// rule. The network services (service control manager, ICMP, connections, browser, messenger, MAPI) come
// from outside, owned by the caller:
//
//     TestPlatform tp;
//     SimulatedPlatform network(description, tp.clock());
//     SystemServices services;
//     network.fill(services);
//     tp.setSystem(services);

#include "platform/Platform.h"
#include "platform/linux/QtTcpClient.h"
#include "platform/scripted/FakeClock.h"
#include "platform/scripted/FakeTimerService.h"
#include "platform/scripted/RecordingShell.h"
#include "platform/scripted/RecordingSound.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedEventPump.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/scripted/ScriptedSingleInstance.h"
#include "platform/scripted/ScriptedSystemInfo.h"
#include "platform/scripted/ScriptedTray.h"

#include <optional>

namespace wl::platform {

class TestPlatform final {
public:
    TestPlatform();
    explicit TestPlatform(std::int64_t localStartMs);
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    // Every non-null service given replaces the installed one; the rest stay.
    void setSystem(const SystemServices& services);
    const Platform& installed() const { return m_platform; }

    FakeClock& clock() { return m_clock; }
    FakeTimerService& timers() { return m_timers; }
    ScriptedEventPump& events() { return m_events; }
    ScriptedMessageBoxes& msg() { return m_msg; }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    ScriptedTray& tray() { return m_tray; }
    RecordingShell& shell() { return m_shell; }
    // Real sockets: tests talk to servers of their own on loopback.
    QtTcpClientFactory& tcp() { return m_tcp; }
    RecordingSound& sound() { return m_sound; }
    ScriptedSystemInfo& system() { return m_system; }
    ScriptedSingleInstance& instance() { return m_instance; }

private:
    void install();

    FakeClock m_clock;
    FakeTimerService m_timers;
    ScriptedEventPump m_events;
    ScriptedMessageBoxes m_msg;
    ScriptedDialogs m_dialogs;
    ScriptedTray m_tray;
    RecordingShell m_shell;
    RecordingSound m_sound;
    ScriptedSystemInfo m_system;
    ScriptedSingleInstance m_instance;
    QtTcpClientFactory m_tcp;
    Platform m_platform;
    std::optional<PlatformScope> m_scope; // last: uninstalled before the services go
};

} // namespace wl::platform
