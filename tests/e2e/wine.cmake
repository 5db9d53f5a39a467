# The Windows program under Wine, on the real Win32 platform, against Wine's service control manager and
# the test services. A run's time-out only ends a run that hangs: its waits end as soon as what they wait for
# comes, far sooner than this on a busy machine.
set(e2e_timeout 600)
add_test(NAME ProgramRun.WatchedServiceThatStopsIsLoggedAlarmedAndRestarted
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_program_run.sh $<TARGET_FILE_DIR:wardline>)
set_tests_properties(ProgramRun.WatchedServiceThatStopsIsLoggedAlarmedAndRestarted PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL ON)
add_test(NAME ProgramRun.ServicesPaneDrivenByMouseAndKeys
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_services_pane.sh $<TARGET_FILE_DIR:wardline>)
set_tests_properties(ProgramRun.ServicesPaneDrivenByMouseAndKeys PROPERTIES TIMEOUT ${e2e_timeout} RUN_SERIAL ON SKIP_RETURN_CODE 77)
add_test(NAME ProgramRun.LockFileCanBeNeitherDeletedNorReplacedWhileTheProgramRuns
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_lock_file.sh $<TARGET_FILE_DIR:wardline>)
set_tests_properties(ProgramRun.LockFileCanBeNeitherDeletedNorReplacedWhileTheProgramRuns PROPERTIES TIMEOUT ${e2e_timeout})
add_test(NAME ProgramFile.IsAGuiProgramWithItsManifest
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/windows_program_file.sh $<TARGET_FILE_DIR:wardline>)
