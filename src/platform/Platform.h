#pragma once

// The platform the program runs on: the system services and the window-side services. One set is
// installed at a time; the program reaches it only through platform().

#include "platform/SystemServices.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/TcpClient.h"
#include "platform/ui/TimerService.h"
#include "platform/ui/TrayIcon.h"

namespace wl::platform {

struct UiServices {
    IMessageBoxes* msg = nullptr;
    IDialogs* dialogs = nullptr;
    ITrayIcon* tray = nullptr;
    IEventPump* events = nullptr;
    ITimerService* timers = nullptr;
    ITcpClientFactory* tcp = nullptr;
};

struct Platform {
    SystemServices sys;
    UiServices ui;
};

// The installed platform. Aborts when none is installed.
Platform& platform();
bool platformInstalled();

// Installs a platform for the lifetime of the scope and restores the previous one after it.
class PlatformScope {
public:
    explicit PlatformScope(const Platform& p);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    Platform m_previous;
    bool m_hadPrevious;
};

} // namespace wl::platform
