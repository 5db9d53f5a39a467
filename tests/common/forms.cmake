find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(common_forms_tests FormTest.cpp)
target_link_libraries(common_forms_tests PRIVATE wardline_lib wardline_test_main Qt6::Test)
gtest_discover_tests(common_forms_tests DISCOVERY_MODE PRE_TEST)
