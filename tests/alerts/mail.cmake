# E-mail options, the SMTP sender and its test window, MAPI mail and its test window
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(alerts_mail_tests
    mail/MailFixture.h
    mail/ScriptedSmtpServer.h
    mail/AlertMailTest.cpp
    mail/MessageTextTest.cpp
    mail/SmtpTestWindowTest.cpp
    mail/OptionsWindowTest.cpp
    mail/MapiMailTest.cpp
    mail/TcpClientTest.cpp
    mail/MailInputTest.cpp
)
target_include_directories(alerts_mail_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alerts_mail_tests PRIVATE wardline_lib wardline_test_main Qt6::Network Qt6::Test)
gtest_discover_tests(alerts_mail_tests DISCOVERY_MODE PRE_TEST)

# Against a real SMTP server program on loopback: aiosmtpd, installed by scripts/deps.sh.
add_executable(alerts_mail_server_tests
    mail/MailFixture.h
    mail/ScriptedSmtpServer.h
    mail/SmtpServerProgramTest.cpp
)
target_include_directories(alerts_mail_server_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alerts_mail_server_tests PRIVATE wardline_lib wardline_test_main Qt6::Network)
gtest_discover_tests(alerts_mail_server_tests DISCOVERY_MODE PRE_TEST)

# Refreshes the pictures of the mail windows in docs/ when run under a display; not part of the test run.
add_executable(alerts_mail_screenshots mail/MailFixture.h mail/MailScreenshots.cpp)
target_include_directories(alerts_mail_screenshots PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(alerts_mail_screenshots PRIVATE WARDLINE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
target_link_libraries(alerts_mail_screenshots PRIVATE wardline_lib wardline_test_main Qt6::Network)

# One reply wait on the real event loop and timers: its processor time.
add_executable(alerts_mail_wait_tests
    mail/MailFixture.h
    mail/ReplyWaitCpuTest.cpp
)
target_include_directories(alerts_mail_wait_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alerts_mail_wait_tests PRIVATE wardline_lib wardline_test_main Qt6::Network)
gtest_discover_tests(alerts_mail_wait_tests DISCOVERY_MODE PRE_TEST)
