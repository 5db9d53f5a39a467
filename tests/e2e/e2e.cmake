add_test(NAME ProgramRun.StartsChecksAndSavesOnSessionEnd
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/program_run.sh $<TARGET_FILE:wardline>)
set_tests_properties(ProgramRun.StartsChecksAndSavesOnSessionEnd PROPERTIES TIMEOUT 60)
