# Scripted test platform, window-side parts. They fail the running test on an unexpected box, dialog or
# menu, so they need GoogleTest and exist only in builds with tests.
if(WARDLINE_BUILD_TESTS)
    if(NOT TARGET GTest::gtest)
        find_package(GTest REQUIRED)
    endif()
    # A library of its own: the program never links the scripted services.
    add_library(wardline_test_platform STATIC
        scripted/FakeTimerService.cpp
        scripted/FakeTimerService.h
        scripted/ScriptedDialogs.cpp
        scripted/ScriptedDialogs.h
        scripted/ScriptedEventPump.cpp
        scripted/ScriptedEventPump.h
        scripted/ScriptedMessageBoxes.cpp
        scripted/ScriptedMessageBoxes.h
        scripted/ScriptedTray.cpp
        scripted/ScriptedTray.h
        scripted/TestPlatform.cpp
        scripted/TestPlatform.h
    )
    target_link_libraries(wardline_test_platform PUBLIC wardline_platform GTest::gtest)
endif()
