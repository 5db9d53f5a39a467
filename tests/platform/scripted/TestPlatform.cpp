/*
 * Wires the member services into one Platform record and installs it. The constructor fills in its
 * own services, and setSystem() later swaps in the caller's and installs again, so both paths end
 * in install().
 */
#include "platform/scripted/TestPlatform.h"

namespace wl::platform {

// A temporary clock supplies the default start time, which keeps that date in FakeClock alone.
TestPlatform::TestPlatform() : TestPlatform(FakeClock().localNowMs()) {}

TestPlatform::TestPlatform(std::int64_t localStartMs)
    : m_clock(localStartMs), m_timers(m_clock), m_events(&m_timers), m_sound(&m_clock)
{
    m_platform.sys.shell = &m_shell;
    m_platform.sys.sound = &m_sound;
    m_platform.sys.system = &m_system;
    m_platform.sys.instance = &m_instance;
    m_platform.sys.clock = &m_clock;
    m_platform.ui.msg = &m_msg;
    m_platform.ui.dialogs = &m_dialogs;
    m_platform.ui.tray = &m_tray;
    m_platform.ui.events = &m_events;
    m_platform.ui.timers = &m_timers;
    m_platform.ui.tcp = &m_tcp;
    install();
}

TestPlatform::~TestPlatform() = default;

void TestPlatform::install()
{
    // The old scope must end before the new one begins, so that two installations never overlap.
    m_scope.reset();
    m_scope.emplace(m_platform);
}

void TestPlatform::setSystem(const SystemServices& services)
{
    SystemServices& sys = m_platform.sys;
    // Taking the installed pointer by reference lets the assignment reach m_platform; a null
    // argument keeps the current service.
    auto take = [](auto*& installed, auto* given) {
        if (given)
            installed = given;
    };
    take(sys.scm, services.scm);
    take(sys.icmp, services.icmp);
    take(sys.net, services.net);
    take(sys.browser, services.browser);
    take(sys.messenger, services.messenger);
    take(sys.mapi, services.mapi);
    take(sys.shell, services.shell);
    take(sys.sound, services.sound);
    take(sys.system, services.system);
    take(sys.instance, services.instance);
    take(sys.clock, services.clock);
    install();
}

} // namespace wl::platform
