# Tests of a cross build: GoogleTest compiled for the target from its source (Debian's libgtest-dev ships
# it), and each test program one CTest entry run through the emulator (Wine), since starting the emulator
# once per test case costs more than the case itself.

set(WARDLINE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
# It defines the GTest:: targets itself.
add_subdirectory(${WARDLINE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Cases left out on Windows, by program, because the way they make their fault or the name they expect
# exists only on Linux.
# File names differ only in letter case: Windows finds the file whatever the case, so the path keeps the
# case it was asked with.
set(_case_blind
    DataFolderTest.FindsAnExistingFileWhateverTheCase
    DataFolderTest.ServerFileIsFoundWhateverTheCaseOfTheServer
    DataFolderTest.FilesAreJudgedInAFolderWithNonAsciiLetters
    DataFolderTest.SharedListingFindsWhatChangedSinceItWasTaken
    DataFolderTest.SharedListingServesItsOwnFolderAndEndsWithItsScope
    DataFolderTest.SharedListingFindsTheFirstSpellingInNameOrder
    DataFolderTest.SharedListingHoldsNamesThatAreNotAscii
    Results/OpenDocumentTest.*
    Entries/MenuEntryTest.RunsItsHandler/LogShowLogfile)
# The program's file is NAME.exe, and an execute mark is no file property on Windows.
set(_program_file
    ServerNameRuleTest.TheProgramFileSurvivesEveryWayItsNameEnters)
# A read-only file or folder does not stop a rewrite there.
set(_permissions
    ServersPaneTest.RemoveThatCannotRewriteComputersKeepsTheServer
    Files/PropertiesFailureTest.OkSaysSoAndKeepsTheWindowAndTheValues/Unwritable
    SetupWindowTest.FailedRewriteKeepsTheOldFileAndTheWindow)
set(WARDLINE_LEFT_OUT_wardline_files_test ${_case_blind} ${_program_file})
set(WARDLINE_LEFT_OUT_console_servers_tests ${_case_blind} ${_program_file} ${_permissions})
set(WARDLINE_LEFT_OUT_monitoring_setup_tests ${_permissions})
# The zone is set through TZ: Windows takes the system's zone from its own settings, never from TZ (the
# same Date lines under zones named directly run on Windows too).
set(WARDLINE_LEFT_OUT_alerts_mail_tests MessageTextTest.TheDateLineTakesTheZoneSetThroughTZ)
set(WARDLINE_LEFT_OUT_report_tests ReportExportTest.NameChosenInCapitalsIsTheOnlyFileWritten) # letter case

# Replaces GoogleTest's discovery, after include(GoogleTest). A program that needs a Linux program of its
# own (the SMTP test server) is not registered.
macro(wardline_cross_test_commands)
    function(gtest_discover_tests target)
        if(target STREQUAL "alerts_mail_server_tests")
            return()
        endif()
        set(args)
        if(DEFINED WARDLINE_LEFT_OUT_${target})
            list(JOIN WARDLINE_LEFT_OUT_${target} ":" filter)
            set(args "--gtest_filter=-${filter}")
        endif()
        add_test(NAME ${target} COMMAND ${target} ${args})
        set_tests_properties(${target} PROPERTIES TIMEOUT 900)
    endfunction()
endmacro()
