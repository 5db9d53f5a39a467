# report window, cycle, export, filter and automatic-export windows
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(report_tests
    ReportFixture.h
    ReportCycleTest.cpp
    ReportDialogsTest.cpp
    ReportExportTest.cpp
    ReportWindowTest.cpp
)
target_include_directories(report_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(report_tests PRIVATE wardline_lib wardline_test_main Qt6::Test)
gtest_discover_tests(report_tests DISCOVERY_MODE PRE_TEST)

# Refreshes docs/report-window.png, docs/report-filter.png and docs/report-automate.png when run under a
# display; not part of the test run.
add_executable(report_screenshots ReportFixture.h ReportScreenshots.cpp)
target_include_directories(report_screenshots PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(report_screenshots PRIVATE WARDLINE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
target_link_libraries(report_screenshots PRIVATE wardline_lib wardline_test_main)
