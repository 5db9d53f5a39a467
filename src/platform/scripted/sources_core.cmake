# Scripted test platform, standard C++ parts
target_sources(wardline_platform_core PRIVATE
    scripted/FakeClock.cpp
    scripted/FakeClock.h
    scripted/RecordingShell.cpp
    scripted/RecordingShell.h
    scripted/RecordingSound.cpp
    scripted/RecordingSound.h
    scripted/ScriptedSingleInstance.cpp
    scripted/ScriptedSingleInstance.h
    scripted/ScriptedSystemInfo.cpp
    scripted/ScriptedSystemInfo.h
)
