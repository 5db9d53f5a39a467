# sim tests
# The conformance suite, bound to the simulated network (standard C++ only).
add_executable(wardline_sim_conformance_test
    conformance/ConformanceTarget.h
    conformance/ConformanceTest.h
    conformance/MessagingConformanceTest.cpp
    conformance/NetworkConformanceTest.cpp
    conformance/ServiceControlConformanceTest.cpp
    sim/FakeIcmpEcho.h
    sim/SimConformanceTarget.cpp
    sim/SimTestNetworks.h
    sim/TestClock.h
)
target_include_directories(wardline_sim_conformance_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(wardline_sim_conformance_test PRIVATE wardline_platform_core GTest::gtest_main)
gtest_discover_tests(wardline_sim_conformance_test DISCOVERY_MODE PRE_TEST)

# The simulated network's own rules, its test hooks and the demo network (standard C++ only).
add_executable(wardline_sim_test
    sim/DemoNetworkTest.cpp
    sim/SimArithmeticTest.cpp
    sim/FakeIcmpEcho.h
    sim/SimIcmpEchoTest.cpp
    sim/SimServiceControlManagerTest.cpp
    sim/SimServicesTest.cpp
    sim/SimTestNetworks.h
    sim/TestClock.h
)
target_link_libraries(wardline_sim_test PRIVATE wardline_platform_core GTest::gtest_main)
gtest_discover_tests(wardline_sim_test DISCOVERY_MODE PRE_TEST)

# The network file (Qt).
add_executable(wardline_sim_file_test
    sim/NetworkFileTest.cpp
    sim/SimTestNetworks.h
)
target_link_libraries(wardline_sim_file_test PRIVATE wardline_platform wardline_test_main)
gtest_discover_tests(wardline_sim_file_test DISCOVERY_MODE PRE_TEST)
