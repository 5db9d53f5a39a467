/*
 * Installs, resets and removes a fixed set of real Windows services through the service control
 * manager. The work is driven by one table: services are created and started in table order, and
 * stopped and deleted in reverse. Installing first clears what an earlier run left behind, then
 * creates the services and ends with a reset, which brings each to its resting state. Install and
 * reset return an empty string on success and otherwise a text about the first failure.
 */
#include "TestServices.h"
#include "support/WaitBound.h"

#include <windows.h>

namespace wl::test {

namespace {

// Call it straight after the failed API call, as later calls may replace the thread's last error.
// The text is built before the caller's Handle objects close. Example: "OpenServiceA
// WdlTestDependentA: error 5".
std::string failure(const char* what, const char* name)
{
    return std::string(what) + " " + name + ": error " + std::to_string(GetLastError());
}

// Owns one handle, of the manager or of a service, as CloseServiceHandle closes both kinds. Null
// is allowed and means that opening failed. Copying is barred because two owners would close the
// same handle twice.
class Handle {
public:
    explicit Handle(SC_HANDLE h = nullptr) : m_h(h) {}
    ~Handle()
    {
        if (m_h)
            CloseServiceHandle(m_h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SC_HANDLE get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }

private:
    SC_HANDLE m_h;
};

DWORD stateOf(SC_HANDLE service)
{
    // A failed query gives 0, which is no valid service state (SERVICE_STOPPED is 1), so it never
    // matches a state being waited for and waitFor simply tries again.
    SERVICE_STATUS status{};
    return QueryServiceStatus(service, &status) ? status.dwCurrentState : 0;
}

bool waitFor(SC_HANDLE service, DWORD state)
{
    // Looks before it sleeps, so a service already in the state costs no delay.
    for (int i = 0; i < WaitBoundMs / 100; ++i) {
        if (stateOf(service) == state)
            return true;
        Sleep(100);
    }
    return false;
}

// Dependents before the services they depend on.
void stopAndWait(SC_HANDLE manager, const char* name)
{
    // A service that does not exist counts as stopped, which lets removeTestServices run when
    // nothing is installed.
    Handle service(OpenServiceA(manager, name, SERVICE_ALL_ACCESS));
    if (!service)
        return;
    SERVICE_STATUS status{};
    const DWORD state = stateOf(service.get());
    // A stop already under way is not requested again, only waited for. Windows refuses to stop a
    // service while others that depend on it are running, hence the order asked of callers.
    if (state != SERVICE_STOPPED && state != SERVICE_STOP_PENDING)
        ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    waitFor(service.get(), SERVICE_STOPPED);
}

} // namespace

const std::vector<TestServiceDefinition>& testServices()
{
    // A service must come before those that depend on it, as BlockedTestService does, because the
    // loops below rely on this order. The self-stopping service rests stopped, since once started
    // it ends by itself after 3 seconds.
    static const std::vector<TestServiceDefinition> definitions = {
        {RunningTestService, "Wardline Test Running", "run", true, nullptr},
        {StoppedTestService, "Wardline Test Stopped", "run", false, nullptr},
        {BlockedTestService, "Wardline Test Blocked", "run", true, nullptr},
        {"WdlTestDependentA", "Wardline Test Dependent A", "run", true, BlockedTestService},
        {"WdlTestDependentB", "Wardline Test Dependent B", "run", true, BlockedTestService},
        {SelfStoppingTestService, "Wardline Test Self Stop", "selfstop 3", false, nullptr},
    };
    return definitions;
}

std::string testServiceProgram()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    // Cuts after the last separator and keeps it: C:\out\tests.exe gives C:\out\, so the service
    // program must lie beside the running test program.
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + "wardline_test_service.exe";
}

std::string installTestServices(const std::string& servicePath)
{
    removeTestServices();
    Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return failure("OpenSCManagerA", "");
    for (const TestServiceDefinition& definition : testServices()) {
        // The quotes keep a path with spaces in one piece. The service program reads its own name
        // and its behaviour from the words that follow.
        const std::string command = "\"" + servicePath + "\" " + definition.name + " " + definition.arguments;
        // Windows expects a list of names, each ended by a NUL, with one more NUL at the end. The
        // first is added here and c_str() supplies the second.
        std::string dependencies;
        if (definition.dependsOn)
            dependencies = std::string(definition.dependsOn) + '\0';
        Handle service(CreateServiceA(manager.get(), definition.name, definition.displayName, SERVICE_ALL_ACCESS,
                                      SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                      command.c_str(), nullptr, nullptr,
                                      definition.dependsOn ? dependencies.c_str() : nullptr, nullptr, nullptr));
        if (!service)
            return failure("CreateServiceA", definition.name);
    }
    return resetTestServices();
}

std::string resetTestServices()
{
    Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return failure("OpenSCManagerA", "");
    const auto& definitions = testServices();
    // Backwards, so that dependents stop before what they depend on.
    for (auto it = definitions.rbegin(); it != definitions.rend(); ++it) {
        if (!it->running)
            stopAndWait(manager.get(), it->name);
    }
    for (const TestServiceDefinition& definition : definitions) {
        if (!definition.running)
            continue;
        Handle service(OpenServiceA(manager.get(), definition.name, SERVICE_ALL_ACCESS));
        if (!service)
            return failure("OpenServiceA", definition.name);
        // A service that is still stopping cannot be started, so the stop has to finish first.
        if (stateOf(service.get()) == SERVICE_STOP_PENDING)
            waitFor(service.get(), SERVICE_STOPPED);
        if (stateOf(service.get()) == SERVICE_STOPPED && !StartServiceA(service.get(), 0, nullptr))
            return failure("StartServiceA", definition.name);
        if (!waitFor(service.get(), SERVICE_RUNNING))
            return failure("waiting for running:", definition.name);
    }
    return {};
}

void removeTestServices()
{
    Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return;
    const auto& definitions = testServices();
    for (auto it = definitions.rbegin(); it != definitions.rend(); ++it) {
        stopAndWait(manager.get(), it->name);
        // Windows drops a deleted service only once it has stopped and its last handle is closed.
        // That is why it is stopped first and the handle lives for just one pass of the loop.
        Handle service(OpenServiceA(manager.get(), it->name, DELETE));
        if (service)
            DeleteService(service.get());
    }
}

} // namespace wl::test
