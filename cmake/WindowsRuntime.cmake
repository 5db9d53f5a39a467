# Every program of the Windows build goes to one folder, bin/, beside the DLLs it needs: Qt's (its test
# library for the tests' input events), its platform and style plugins, and the compiler's runtime. That
# folder runs as it is, on Windows or Wine.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

get_filename_component(_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(_runtime_dlls)
foreach(module Core Gui Widgets Network Test)
    list(APPEND _runtime_dlls "${_qt_prefix}/bin/Qt6${module}.dll")
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND _runtime_dlls "${_path}")
endforeach()
file(COPY ${_runtime_dlls} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
file(COPY "${_qt_prefix}/plugins/platforms/qwindows.dll" "${_qt_prefix}/plugins/platforms/qoffscreen.dll"
     DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/platforms)
file(COPY "${_qt_prefix}/plugins/styles/qwindowsvistastyle.dll"
     DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/styles)
