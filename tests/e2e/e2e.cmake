# Runs that drive the real binary's windows by synthetic input run alone: their keys are paced by short
# pauses, which the load of the parallel unit tests would stretch. A run's time-out only ends a run that
# hangs: its waits end as soon as what they wait for comes, far sooner than this on a busy machine.
set(e2e_timeout 600)

add_test(NAME ProgramRun.StartsChecksAndSavesOnSessionEnd
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/program_run.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.StartsChecksAndSavesOnSessionEnd PROPERTIES TIMEOUT ${e2e_timeout})

add_test(NAME ProgramRun.ServerNamedLikeTheProgramLeavesTheProgramFile
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/program_file_name.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.ServerNamedLikeTheProgramLeavesTheProgramFile PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)

foreach(case second-copy read-only full)
    add_test(NAME ProgramRun.CloseRequest.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/close_requests.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.CloseRequest.${case} PROPERTIES TIMEOUT ${e2e_timeout} SKIP_RETURN_CODE 77)
endforeach()

add_test(NAME ProgramRun.ReportWindowKeepsItsGeometryUnderAWindowManager
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/report_geometry.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.ReportWindowKeepsItsGeometryUnderAWindowManager PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)

add_test(NAME ProgramRun.KeepsItsIntervalUnderAlbanianDatesWithAccentedNamesAndPaths
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/locale_and_accents.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.KeepsItsIntervalUnderAlbanianDatesWithAccentedNamesAndPaths PROPERTIES TIMEOUT ${e2e_timeout})

add_test(NAME ProgramRun.ShowLogfileAndHelpOpenTheirViewers
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/viewers.sh $<TARGET_FILE:wardline> ${WARDLINE_HELP_FILE})
set_tests_properties(ProgramRun.ShowLogfileAndHelpOpenTheirViewers PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)

add_test(NAME SetUp.DesktopDefaultsKeepTheSystemsOwn
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop_defaults.sh ${PROJECT_SOURCE_DIR}/scripts/desktop-defaults.sh)

add_test(NAME SetUp.MissingToolFailsTheWineServicesPaneRun
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/missing_tool.sh ${CMAKE_CURRENT_LIST_DIR}/wine_services_pane.sh)

foreach(case mode nul program)
    add_test(NAME ProgramRun.ServerWithAnOddFileStaysListed.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/odd_server_file.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.ServerWithAnOddFileStaysListed.${case}
                         PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)
endforeach()

add_test(NAME ProgramRun.SecondCopyIsRefusedWhenTheLockFileIsDeletedOrReplaced
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/lock_file_gone.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.SecondCopyIsRefusedWhenTheLockFileIsDeletedOrReplaced PROPERTIES TIMEOUT ${e2e_timeout})

# Where "Show in &Tray only" leaves the main window on a desktop without a tray host, and when it goes.
foreach(case none gone)
    add_test(NAME ProgramRun.ShowInTrayOnly.TrayHost.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/tray_host.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.ShowInTrayOnly.TrayHost.${case} PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)
endforeach()

foreach(case remove keys)
    add_test(NAME ProgramRun.MainWindowKeys.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/main_window_keys.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.MainWindowKeys.${case} PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)
endforeach()

add_test(NAME ProgramRun.SecondStartWritesNoUnchangedFile
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/unchanged_files.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.SecondStartWritesNoUnchangedFile PROPERTIES TIMEOUT ${e2e_timeout})

foreach(cause jobs-log nul later)
    foreach(tray none tray)
        add_test(NAME ProgramRun.NoticeIsSeenAboveTheProgramsWindows.${cause}.${tray}
                 COMMAND ${CMAKE_CURRENT_LIST_DIR}/notices_in_view.sh $<TARGET_FILE:wardline> ${cause} ${tray})
        set_tests_properties(ProgramRun.NoticeIsSeenAboveTheProgramsWindows.${cause}.${tray}
                             PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE)
    endforeach()
endforeach()

foreach(case server-file network-file)
    add_test(NAME ProgramRun.FullDiskAtStartHoldsNoCheck.${case}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/full_disk_start.sh $<TARGET_FILE:wardline> ${case})
    set_tests_properties(ProgramRun.FullDiskAtStartHoldsNoCheck.${case}
                         PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endforeach()
