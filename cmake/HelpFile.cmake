# The help file wdlhelp.chm: compiled from docs/help/ by chmcmd, a host tool also in a cross build, into
# the program's own folder, where "Help..." opens it. The program's target depends on it, so building the
# program builds the help file too.
find_program(WARDLINE_CHMCMD chmcmd REQUIRED)

set(_help_sources_dir ${PROJECT_SOURCE_DIR}/docs/help)
file(GLOB _help_sources CONFIGURE_DEPENDS ${_help_sources_dir}/*)

get_target_property(_program_dir wardline RUNTIME_OUTPUT_DIRECTORY)
if(NOT _program_dir)
    get_target_property(_program_dir wardline BINARY_DIR)
endif()
set(WARDLINE_HELP_FILE ${_program_dir}/wdlhelp.chm)

# chmcmd reads the topics beside the project file and writes the compiled file into its working folder.
add_custom_command(
    OUTPUT ${WARDLINE_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_program_dir}
    COMMAND ${WARDLINE_CHMCMD} --no-html-scan --verbosity 0 ${_help_sources_dir}/wdlhelp.hhp
    WORKING_DIRECTORY ${_program_dir}
    DEPENDS ${_help_sources}
    COMMENT "Compiling the help file wdlhelp.chm"
    VERBATIM)
add_custom_target(wardline_help DEPENDS ${WARDLINE_HELP_FILE})
add_dependencies(wardline wardline_help)
