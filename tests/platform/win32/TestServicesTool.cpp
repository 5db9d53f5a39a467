// The test services for a run of the program:
//   wardline_test_services install | remove
//   wardline_test_services name                       prints the computer's name
//   wardline_test_services start NAME                 starts a service
//   wardline_test_services wait NAME running|stopped  waits for the state, up to the wait bound
//   wardline_test_services clipboard                  prints the clipboard's text

#include "TestServices.h"
#include "support/WaitBound.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Returns once the service control manager has accepted the start, without waiting for the service
// to run; the wait command does that.
int startService(const char* name)
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceA(manager, name, SERVICE_START) : nullptr;
    const bool started = service && StartServiceA(service, 0, nullptr);
    // Read before the handles are closed, since CloseServiceHandle can overwrite the last error. A
    // failed open of the manager or of the service ends here too, because started is false in both
    // cases.
    const DWORD error = started ? 0 : GetLastError();
    if (service)
        CloseServiceHandle(service);
    if (manager)
        CloseServiceHandle(manager);
    if (error)
        std::fprintf(stderr, "starting %s: error %lu\n", name, error);
    return error ? 1 : 0;
}

int waitFor(const char* name, const char* stateName)
{
    // Pending states match neither value, so a service that is still starting up is polled again
    // until it runs.
    const DWORD wanted = std::strcmp(stateName, "running") == 0 ? SERVICE_RUNNING : SERVICE_STOPPED;
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceA(manager, name, SERVICE_QUERY_STATUS) : nullptr;
    bool reached = false;
    // Asks every 100 ms, at most WaitBoundMs / 100 times. A service that could not be opened skips
    // the loop and is reported at once as not having come to the state.
    for (int i = 0; service && i < wl::WaitBoundMs / 100 && !reached; ++i) {
        SERVICE_STATUS status{};
        reached = QueryServiceStatus(service, &status) && status.dwCurrentState == wanted;
        if (!reached)
            Sleep(100);
    }
    if (service)
        CloseServiceHandle(service);
    if (manager)
        CloseServiceHandle(manager);
    if (!reached)
        std::fprintf(stderr, "%s did not come to %s\n", name, stateName);
    return reached ? 0 : 1;
}

// The text a program copied, as it copied it; nothing when the clipboard holds no text.
int printClipboard()
{
    if (!OpenClipboard(nullptr))
        return 1;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* text = static_cast<const char*>(GlobalLock(data))) {
            // The memory belongs to the clipboard, so it is unlocked and not freed, and it is read
            // before CloseClipboard. No line end is added after the text.
            std::fputs(text, stdout);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // argc counts the program's own name, so "start NAME" gives 3. The count is compared first, so
    // argv[1] is not read when no command was given.
    const auto is = [&](const char* command, int count) { return argc == count && std::strcmp(argv[1], command) == 0; };
    if (is("install", 2)) {
        const std::string error = wl::test::installTestServices(wl::test::testServiceProgram());
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (is("remove", 2)) {
        wl::test::removeTestServices();
        return 0;
    }
    if (is("name", 2)) {
        char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = sizeof name;
        GetComputerNameA(name, &size);
        std::printf("%s\n", name);
        return 0;
    }
    if (is("start", 3))
        return startService(argv[2]);
    if (is("wait", 4))
        return waitFor(argv[2], argv[3]);
    if (is("clipboard", 2))
        return printClipboard();
    std::fprintf(stderr, "usage: wardline_test_services install|remove|name|start NAME|wait NAME STATE|clipboard\n");
    return 2;
}
