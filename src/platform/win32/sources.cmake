# The real Windows parts. The standard C++ and Win32 ones go to the core library.
target_sources(wardline_platform_core PRIVATE
    win32/Win32Mapi.cpp
    win32/Win32Network.cpp
    win32/Win32ServiceControlManager.cpp
    win32/Win32Services.h
    win32/Win32System.cpp
)
target_link_libraries(wardline_platform_core PUBLIC
    advapi32 iphlpapi ws2_32 wsock32 mpr netapi32 winmm shell32 ole32 oleaut32 uuid)
target_compile_definitions(wardline_platform_core PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
