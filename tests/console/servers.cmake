# servers pane, ping and IPC$ sessions, menus, tray, log viewer, help, about box
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(console_servers_tests
    servers/MenusTest.cpp
    servers/PingTest.cpp
    servers/ServersFixture.h
    servers/ServerNameRuleTest.cpp
    servers/ServersPaneTest.cpp
    servers/SessionTest.cpp
)
target_include_directories(console_servers_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(console_servers_tests PRIVATE wardline_lib wardline_test_main Qt6::Test)
gtest_discover_tests(console_servers_tests DISCOVERY_MODE PRE_TEST)

# Not a test: takes the pictures of docs/servers-pane.png and docs/tray-menu.png on an X display with a tray host.
add_executable(console_servers_screenshots servers/ServersScreenshots.cpp)
target_link_libraries(console_servers_screenshots PRIVATE wardline_lib wardline_test_platform)
