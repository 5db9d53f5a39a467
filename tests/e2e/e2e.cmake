# Runs that drive the real binary's windows by synthetic input run alone: under the load of the parallel unit
# tests their timing-dependent waits for windows would run out.
add_test(NAME ProgramRun.StartsChecksAndSavesOnSessionEnd
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/program_run.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.StartsChecksAndSavesOnSessionEnd PROPERTIES TIMEOUT 60)

add_test(NAME ProgramRun.ServerNamedLikeTheProgramLeavesTheProgramFile
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/program_file_name.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.ServerNamedLikeTheProgramLeavesTheProgramFile PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

foreach(case second-copy read-only full)
    add_test(NAME ProgramRun.CloseRequest.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/close_requests.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.CloseRequest.${case} PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()

add_test(NAME ProgramRun.ReportWindowKeepsItsGeometryUnderAWindowManager
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/report_geometry.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.ReportWindowKeepsItsGeometryUnderAWindowManager PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

add_test(NAME ProgramRun.KeepsItsIntervalUnderAlbanianDatesWithAccentedNamesAndPaths
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/locale_and_accents.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.KeepsItsIntervalUnderAlbanianDatesWithAccentedNamesAndPaths PROPERTIES TIMEOUT 60)

add_test(NAME ProgramRun.ShowLogfileAndHelpOpenTheirViewers
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/viewers.sh $<TARGET_FILE:wardline> ${WARDLINE_HELP_FILE})
set_tests_properties(ProgramRun.ShowLogfileAndHelpOpenTheirViewers PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

add_test(NAME SetUp.DesktopDefaultsKeepTheSystemsOwn
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop_defaults.sh ${PROJECT_SOURCE_DIR}/scripts/desktop-defaults.sh)

add_test(NAME SetUp.MissingToolFailsTheWineServicesPaneRun
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/missing_tool.sh ${CMAKE_CURRENT_LIST_DIR}/wine_services_pane.sh)

foreach(case mode nul program)
    add_test(NAME ProgramRun.ServerWithAnOddFileStaysListed.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/odd_server_file.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.ServerWithAnOddFileStaysListed.${case}
                         PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endforeach()

add_test(NAME ProgramRun.SecondCopyIsRefusedWhenTheLockFileIsDeletedOrReplaced
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/lock_file_gone.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.SecondCopyIsRefusedWhenTheLockFileIsDeletedOrReplaced PROPERTIES TIMEOUT 90)

# Where "Show in &Tray only" leaves the main window on a desktop without a tray host, and when it goes.
foreach(case none gone)
    add_test(NAME ProgramRun.ShowInTrayOnly.TrayHost.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/tray_host.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.ShowInTrayOnly.TrayHost.${case} PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endforeach()

foreach(case remove keys)
    add_test(NAME ProgramRun.MainWindowKeys.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/main_window_keys.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.MainWindowKeys.${case} PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endforeach()

add_test(NAME ProgramRun.SecondStartWritesNoUnchangedFile
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/unchanged_files.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.SecondStartWritesNoUnchangedFile PROPERTIES TIMEOUT 120)

foreach(cause jobs-log nul later)
    foreach(tray none tray)
        add_test(NAME ProgramRun.NoticeIsSeenAboveTheProgramsWindows.${cause}.${tray}
                 COMMAND ${CMAKE_CURRENT_LIST_DIR}/notices_in_view.sh $<TARGET_FILE:wardline> ${cause} ${tray})
        set_tests_properties(ProgramRun.NoticeIsSeenAboveTheProgramsWindows.${cause}.${tray}
                             PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
    endforeach()
endforeach()

foreach(case server-file network-file)
    add_test(NAME ProgramRun.FullDiskAtStartHoldsNoCheck.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/full_disk_start.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.FullDiskAtStartHoldsNoCheck.${case}
                         PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endforeach()
