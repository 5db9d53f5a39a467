# the help file: its compiled directory against its sources
add_executable(console_help_tests help/ChmDirectory.cpp help/ChmDirectory.h help/HelpFileTest.cpp)
target_compile_definitions(console_help_tests PRIVATE WARDLINE_HELP_FILE="${WARDLINE_HELP_FILE}"
                                                      WARDLINE_HELP_SOURCES="${PROJECT_SOURCE_DIR}/docs/help")
target_link_libraries(console_help_tests PRIVATE wardline_test_main)
add_dependencies(console_help_tests wardline_help)
gtest_discover_tests(console_help_tests DISCOVERY_MODE PRE_TEST)
