# Real Linux parts. The standard C++ and POSIX ones go to the core library, the Qt ones to the platform.
# Windows has its own forms of the POSIX ones and of the sound; the Qt window-side parts serve both.
if(NOT WIN32)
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
        linux/LinuxSound.cpp
        linux/LinuxSound.h
    )
    target_link_libraries(wardline_platform PUBLIC Qt6::Multimedia)
endif()
target_sources(wardline_platform PRIVATE
    linux/AnsiArgument.h
    linux/LinuxSingleInstance.cpp
    linux/LinuxSingleInstance.h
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
