# Failure actions, the failed-services pop-up and net send
add_executable(alerts_tests
    AlertsFixture.h
    ActionsTest.cpp
    FailureRoadTest.cpp
    Form4Test.cpp
    NetSendTest.cpp
)
target_include_directories(alerts_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alerts_tests PRIVATE wardline_lib wardline_test_main)
gtest_discover_tests(alerts_tests DISCOVERY_MODE PRE_TEST)

# Refreshes docs/form4-failures.png when run under a display; not part of the test run.
add_executable(alerts_form4_screenshot AlertsFixture.h Form4Screenshot.cpp)
target_include_directories(alerts_form4_screenshot PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(alerts_form4_screenshot PRIVATE WARDLINE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
target_link_libraries(alerts_form4_screenshot PRIVATE wardline_lib wardline_test_main)
