# the setup windows: monitoring setup, Setup Alert, server properties
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(monitoring_setup_tests
    setup/SetupFixture.h
    setup/AnsiTextsTest.cpp
    setup/ChosenServiceTest.cpp
    setup/SetupWindowTest.cpp
    setup/SetupAlertTest.cpp
    setup/ServerPropertiesTest.cpp
    setup/ServiceNameTest.cpp
)
target_include_directories(monitoring_setup_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(monitoring_setup_tests PRIVATE wardline_lib wardline_test_main Qt6::Test)
gtest_discover_tests(monitoring_setup_tests DISCOVERY_MODE PRE_TEST)

# Not a test: takes the pictures of docs/form2-monitoring-setup.png, docs/form3-setup-alert.png and
# docs/form10-server-properties.png.
add_executable(monitoring_setup_screenshots setup/SetupFixture.h setup/SetupScreenshots.cpp)
target_include_directories(monitoring_setup_screenshots PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(monitoring_setup_screenshots PRIVATE WARDLINE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
target_link_libraries(monitoring_setup_screenshots PRIVATE wardline_lib wardline_test_main Qt6::Test)
