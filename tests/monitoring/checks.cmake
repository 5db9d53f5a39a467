# monitoring files, scheduler, checks and traversals
add_executable(monitoring_tests
    MonitoringFixture.h
    CheckTest.cpp
    GuardTest.cpp
    ImmediateTest.cpp
    PopUpCycleTest.cpp
    SchedulerTest.cpp
    ServerFileTest.cpp
)
target_include_directories(monitoring_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(monitoring_tests PRIVATE wardline_lib wardline_test_main)
gtest_discover_tests(monitoring_tests DISCOVERY_MODE PRE_TEST)

# Not a test: takes the picture of docs/form2-setup.png.
add_executable(monitoring_form2_screenshot MonitoringFixture.h Form2Screenshot.cpp)
target_include_directories(monitoring_form2_screenshot PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(monitoring_form2_screenshot PRIVATE WARDLINE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
target_link_libraries(monitoring_form2_screenshot PRIVATE wardline_lib wardline_test_main)
