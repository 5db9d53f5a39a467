target_sources(wardline_lib PRIVATE
    report/Form9.cpp
    report/Form9.h
)
