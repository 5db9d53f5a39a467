target_sources(wardline_lib PRIVATE
    alerts/Dialog.cpp
    alerts/Form1Actions.cpp
    alerts/Form1Mail.cpp
    alerts/Form4.cpp
    alerts/Module3.cpp
)
