# The simulated network's file (Qt JSON)
target_sources(wardline_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NetworkFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NetworkFile.h
)
