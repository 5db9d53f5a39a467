target_sources(wardline_lib PRIVATE
    monitoring/CheckLinks.cpp
    monitoring/Form10.cpp
    monitoring/Form1Monitoring.cpp
    monitoring/Form1Setup.cpp
    monitoring/Form2.cpp
    monitoring/Form3.cpp
    monitoring/IntervalLabel.cpp
    monitoring/IntervalSpinner.cpp
    monitoring/JobLogLine.cpp
    monitoring/ServerFile.cpp
    monitoring/ServiceRecord.cpp
    monitoring/TraversalGuard.cpp
)
