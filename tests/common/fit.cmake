# The windows' texts against the sizes their controls get, and the windows' borders and places: one program
# at the scale of 1 and one at 1.5 (QT_SCALE_FACTOR, set by the program itself before Qt starts).
foreach(scale IN ITEMS 1 1.5)
    string(REPLACE "." "_" suffix "${scale}")
    set(target windows_fit_tests_x${suffix})
    add_executable(${target} WindowsFitTest.cpp ../support/CutTexts.h)
    target_compile_definitions(${target} PRIVATE WARDLINE_SCALE_FACTOR="${scale}")
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE wardline_lib wardline_test_main)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "x${suffix}/")
endforeach()
