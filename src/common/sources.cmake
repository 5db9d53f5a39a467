target_sources(wardline_lib PRIVATE
    common/Form.cpp
    common/Form.h
    common/TextBox.cpp
    common/TextBox.h
    common/WindowTimer.cpp
    common/WindowTimer.h
)
