# data folder, text files and settings tests
add_executable(wardline_files_test
    AnsiTest.cpp
    DataFolderTest.cpp
    DateTextTest.cpp
    FileFixture.h
    SettingsFileTest.cpp
    SharedTextsTest.cpp
    TextFilesTest.cpp
    WriteFailureTest.cpp
)
if(WIN32)
    target_sources(wardline_files_test PRIVATE ShortName.cpp ShortName.h)
endif()
target_link_libraries(wardline_files_test PRIVATE wardline_lib wardline_test_main)
gtest_discover_tests(wardline_files_test DISCOVERY_MODE PRE_TEST)
