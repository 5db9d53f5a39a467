target_sources(wardline_lib PRIVATE
    alerts/Dialog.cpp
    alerts/Form1Actions.cpp
    alerts/Form1Mail.cpp
    alerts/Form4.cpp
    alerts/Form7.cpp
    alerts/Form8.cpp
    alerts/MapiMail.cpp
    alerts/Module3.cpp
    alerts/SmtpMessage.cpp
    alerts/SmtpReply.cpp
    alerts/SmtpServerFile.cpp
)
