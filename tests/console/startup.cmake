# start-up and shut-down
add_executable(console_startup_tests
    services/ScriptedScm.cpp
    services/ScriptedScm.h
    startup/ConsoleFixture.h
    startup/ProgramFolderTest.cpp
    startup/StartupTest.cpp
    startup/WaysOutTest.cpp
)
target_include_directories(console_startup_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(console_startup_tests PRIVATE wardline_lib wardline_test_main Qt6::Test)
gtest_discover_tests(console_startup_tests DISCOVERY_MODE PRE_TEST)

# service control manager operations and the services pane
add_executable(console_services_tests
    services/DetailsTest.cpp
    services/HandleSequenceTest.cpp
    services/ListingTest.cpp
    services/PaneTest.cpp
    services/ScriptedScm.cpp
    services/ScriptedScm.h
    services/ServicesFixture.h
    services/StartStopTest.cpp
)
target_include_directories(console_services_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(console_services_tests PRIVATE wardline_lib wardline_test_main)
gtest_discover_tests(console_services_tests DISCOVERY_MODE PRE_TEST)

# Draws the main window for the documentation; not run as a test.
add_executable(console_main_window_shot
    services/MainWindowShot.cpp
    services/ScriptedScm.cpp
)
target_include_directories(console_main_window_shot PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(console_main_window_shot PRIVATE wardline_lib wardline_test_main)
