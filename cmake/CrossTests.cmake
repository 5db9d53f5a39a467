# Tests of a cross build: GoogleTest compiled for the target from its source (Debian's libgtest-dev ships
# it), and each test program one CTest entry run through the emulator (Wine), since starting the emulator
# once per test case costs more than the case itself.

set(WARDLINE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
# It defines the GTest:: targets itself.
add_subdirectory(${WARDLINE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Replaces GoogleTest's discovery, after include(GoogleTest).
macro(wardline_cross_test_commands)
    function(gtest_discover_tests target)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES TIMEOUT 900)
    endfunction()
endmacro()
