// A small Windows service for the tests. Its command line names the service and says how it behaves:
//   TestService.exe NAME run           runs until stopped; a stop is pending one second before it ends
//   TestService.exe NAME selfstop N    as run, but stops by itself N seconds after it came to run
// Starting reports "start pending" for a moment before "running".

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

SERVICE_STATUS_HANDLE g_handle = nullptr;
HANDLE g_stopRequested = nullptr;
DWORD g_selfStopSeconds = 0;
DWORD g_checkPoint = 0;

void report(DWORD state, DWORD waitHint = 0)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    status.dwWin32ExitCode = NO_ERROR;
    status.dwCheckPoint = (state == SERVICE_RUNNING || state == SERVICE_STOPPED) ? 0 : ++g_checkPoint;
    status.dwWaitHint = waitHint;
    SetServiceStatus(g_handle, &status);
}

DWORD WINAPI handler(DWORD control, DWORD, void*, void*)
{
    if (control == SERVICE_CONTROL_STOP) {
        report(SERVICE_STOP_PENDING, 3000);
        SetEvent(g_stopRequested);
        return NO_ERROR;
    }
    if (control == SERVICE_CONTROL_INTERROGATE)
        return NO_ERROR;
    return ERROR_CALL_NOT_IMPLEMENTED;
}

char* g_name = nullptr;

void WINAPI serviceMain(DWORD, char**)
{
    g_handle = RegisterServiceCtrlHandlerExA(g_name, handler, nullptr);
    if (!g_handle)
        return;
    g_stopRequested = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    report(SERVICE_START_PENDING, 2000);
    Sleep(300);
    report(SERVICE_RUNNING);
    const DWORD wait = g_selfStopSeconds ? g_selfStopSeconds * 1000 : INFINITE;
    if (WaitForSingleObject(g_stopRequested, wait) == WAIT_OBJECT_0)
        Sleep(1000);
    report(SERVICE_STOPPED);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    g_name = argv[1];
    if (argc >= 4 && std::strcmp(argv[2], "selfstop") == 0)
        g_selfStopSeconds = static_cast<DWORD>(std::atoi(argv[3]));
    SERVICE_TABLE_ENTRYA table[] = {{g_name, serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
