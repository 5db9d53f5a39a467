# scripted tests
add_executable(wardline_scripted_platform_tests
    scripted/FakeTimerServiceTest.cpp
    scripted/ScriptedDialogsTest.cpp
    scripted/ScriptedMessageBoxesTest.cpp
    scripted/ScriptedServicesTest.cpp
)
target_link_libraries(wardline_scripted_platform_tests PRIVATE wardline_platform wardline_test_main GTest::gtest)
gtest_discover_tests(wardline_scripted_platform_tests DISCOVERY_MODE PRE_TEST)
