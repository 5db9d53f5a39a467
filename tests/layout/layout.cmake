# The program's layout: the layers of the source folders, and what the program is built from. The time-out
# only ends a run that hangs, far past what the work takes on a busy machine.
add_test(NAME Layout.LowerLayersIncludeNoHigherOne
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_layers_test.sh ${PROJECT_SOURCE_DIR}/scripts/check-layers.sh
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(Layout.LowerLayersIncludeNoHigherOne PROPERTIES TIMEOUT 600)

add_test(NAME Layout.ProgramHoldsNoTestDoubles
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/program_symbols.sh $<TARGET_FILE:wardline>
                 $<TARGET_FILE:wardline_lib> $<TARGET_FILE:wardline_platform> $<TARGET_FILE:wardline_platform_core>)
set_tests_properties(Layout.ProgramHoldsNoTestDoubles PROPERTIES TIMEOUT 600)
