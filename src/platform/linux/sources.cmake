# Real Linux parts. The standard C++ and POSIX ones go to the core library, the Qt ones to the platform.
target_sources(wardline_platform_core PRIVATE
    linux/LinuxIcmpEcho.cpp
    linux/LinuxIcmpEcho.h
    linux/LinuxSystemInfo.cpp
    linux/LinuxSystemInfo.h
    linux/SystemClock.cpp
    linux/SystemClock.h
)
target_sources(wardline_platform PRIVATE
    linux/LinuxShell.cpp
    linux/LinuxShell.h
    linux/LinuxSingleInstance.cpp
    linux/LinuxSingleInstance.h
    linux/LinuxSound.cpp
    linux/LinuxSound.h
    linux/QtDialogs.cpp
    linux/QtDialogs.h
    linux/QtEventPump.cpp
    linux/QtEventPump.h
    linux/QtMessageBoxes.cpp
    linux/QtMessageBoxes.h
    linux/QtTcpClient.cpp
    linux/QtTcpClient.h
    linux/QtTimerService.cpp
    linux/QtTimerService.h
    linux/QtTrayIcon.cpp
    linux/QtTrayIcon.h
)
