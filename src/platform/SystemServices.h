#pragma once

// The system services of the platform as one set. Plain C++ so that every implementation (the simulated
// network, the real Linux parts, a Win32 build) provides the same interfaces.

#include "platform/Clock.h"
#include "platform/IcmpEcho.h"
#include "platform/MapiSession.h"
#include "platform/Messenger.h"
#include "platform/NetConnections.h"
#include "platform/NetworkBrowser.h"
#include "platform/ServiceControlManager.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"

namespace wl::platform {

struct SystemServices {
    IServiceControlManager* scm = nullptr;
    IIcmpEcho* icmp = nullptr;
    INetConnections* net = nullptr;
    INetworkBrowser* browser = nullptr;
    IMessenger* messenger = nullptr;
    IMapi* mapi = nullptr;
    IShell* shell = nullptr;
    ISound* sound = nullptr;
    ISystemInfo* system = nullptr;
    ISingleInstance* instance = nullptr;
    IClock* clock = nullptr;
};

} // namespace wl::platform
