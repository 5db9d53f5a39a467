# linux tests
add_executable(wardline_linux_platform_tests
    linux/LinuxIcmpEchoTest.cpp
    linux/LinuxShellTest.cpp
    linux/LinuxSingleInstanceTest.cpp
    linux/LinuxSoundTest.cpp
    linux/LinuxSystemTest.cpp
    linux/QtWindowServicesTest.cpp
)
target_link_libraries(wardline_linux_platform_tests PRIVATE wardline_platform wardline_test_main GTest::gtest)
gtest_discover_tests(wardline_linux_platform_tests DISCOVERY_MODE PRE_TEST)
