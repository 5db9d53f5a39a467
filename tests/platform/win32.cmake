# The conformance suite bound to the Win32 implementation, against this computer's service control manager
# and the test services it creates from the test service program. One serial entry: the tests share the
# services.
add_executable(wardline_test_service win32/TestService.cpp)
target_link_options(wardline_test_service PRIVATE -static)

add_executable(wardline_win32_conformance_test
    conformance/ConformanceTarget.h
    conformance/ConformanceTest.h
    conformance/MessagingConformanceTest.cpp
    conformance/NetworkConformanceTest.cpp
    conformance/ServiceControlConformanceTest.cpp
    win32/TestServices.cpp
    win32/TestServices.h
    win32/Win32ConformanceTarget.cpp
    win32/Win32ServicesTest.cpp
)
target_include_directories(wardline_win32_conformance_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(wardline_win32_conformance_test PRIVATE wardline_platform_core GTest::gtest_main ws2_32)
target_compile_definitions(wardline_win32_conformance_test PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
add_dependencies(wardline_win32_conformance_test wardline_test_service wardline_test_services)
add_test(NAME wardline_win32_conformance_test COMMAND wardline_win32_conformance_test)
set_tests_properties(wardline_win32_conformance_test PROPERTIES RUN_SERIAL ON TIMEOUT 600)

# Creates and deletes the test services for the program's run under Wine.
add_executable(wardline_test_services win32/TestServices.cpp win32/TestServices.h win32/TestServicesTool.cpp)
target_include_directories(wardline_test_services PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(wardline_test_services PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_options(wardline_test_services PRIVATE -static)
add_dependencies(wardline_test_services wardline_test_service)

# The program under other system code pages: 1251 (a Russian locale) and the double-byte 932 (a Japanese one),
# each made from the system's locale sources into a folder of the build, since Wine takes its code page from
# the locale it starts under.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(wardline_win32_code_page_test win32/CodePageTest.cpp win32/TestServices.cpp win32/TestServices.h)
target_include_directories(wardline_win32_code_page_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(wardline_win32_code_page_test PRIVATE wardline_lib wardline_test_main Qt6::Test)
target_compile_definitions(wardline_win32_code_page_test PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
add_dependencies(wardline_win32_code_page_test wardline_test_service)
foreach(run "1251;ru_RU.UTF-8;CodePageTest.*" "932;ja_JP.UTF-8;DoubleByteCodePageTest.*")
    list(GET run 0 page)
    list(GET run 1 locale)
    list(GET run 2 filter)
    add_test(NAME wardline_win32_code_page_${page}_test
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/win32/with_locale.sh ${locale} ${CMAKE_BINARY_DIR}/locale
                     ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:wardline_win32_code_page_test>
                     --gtest_filter=${filter})
    set_tests_properties(wardline_win32_code_page_${page}_test PROPERTIES RUN_SERIAL ON TIMEOUT 600)
endforeach()
