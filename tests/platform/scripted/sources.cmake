# The scripted platform the tests run the program on: the fake clock and timers, the scripted boxes, dialogs,
# menus, tray and event pump, a recording shell and sound device, a scripted computer and instance rule. It
# fails the running test on an unexpected box, dialog or menu, so it needs GoogleTest. A library of the tests
# alone: no library of the program holds it. Its headers are found as "platform/scripted/..." under tests/.
add_library(wardline_test_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FakeClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeClock.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeTimerService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeTimerService.h
    ${CMAKE_CURRENT_LIST_DIR}/ForwardingIcmpEcho.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingShell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingShell.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingSound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingSound.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedDialogs.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedEventPump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedEventPump.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedMessageBoxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedMessageBoxes.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedSingleInstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedSingleInstance.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedSystemInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedSystemInfo.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedTray.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedTray.h
    ${CMAKE_CURRENT_LIST_DIR}/TestPlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestPlatform.h
)
target_include_directories(wardline_test_platform PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(wardline_test_platform PUBLIC wardline_platform GTest::gtest)
