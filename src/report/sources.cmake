target_sources(wardline_lib PRIVATE
    report/Form11.cpp
    report/Form11.h
    report/Form6.cpp
    report/Form6.h
    report/Form9.cpp
    report/Form9.h
    report/ReportExportFile.cpp
    report/ReportExportFile.h
    report/ReportList.cpp
    report/ReportList.h
)
