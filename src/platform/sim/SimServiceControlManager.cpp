/*
 * Answers the Windows service calls from the simulated network. OpenSCManagerA gives a manager
 * handle and OpenServiceA uses it to give a service handle; both store the computer and the
 * granted rights in m_handles, and later calls check these before they act. States are read from
 * the network and starts and stops are passed on to it, so nothing about a service is kept here.
 * The two enumerations build the complete list first and let fillRecords cut it to the caller's
 * buffer.
 */
#include "platform/sim/SimServiceControlManager.h"

#include "platform/sim/SimNames.h"

#include <algorithm>

namespace wl::platform {

namespace {

using namespace win32;

constexpr std::uint32_t SC_MANAGER_ALL_RIGHTS = SC_MANAGER_ALL_ACCESS;
constexpr std::uint32_t SERVICE_ALL_RIGHTS = SERVICE_ALL_ACCESS;

// Generic rights as the service control manager maps them.
std::uint32_t managerRights(std::uint32_t desired)
{
    // Drops every bit that is not a manager right, the generic ones included; those are translated
    // below. GENERIC_READ alone ends up as the rights to enumerate and to connect.
    std::uint32_t rights = desired & SC_MANAGER_ALL_RIGHTS;
    if (desired & GENERIC_READ)
        rights |= SC_MANAGER_ENUMERATE_SERVICE;
    if (desired & GENERIC_ALL)
        rights |= SC_MANAGER_ALL_RIGHTS;
    // Every manager handle may connect.
    return rights | SC_MANAGER_CONNECT;
}

std::uint32_t serviceRights(std::uint32_t desired)
{
    // Works like managerRights but adds nothing by default: a desired access of 0 gives a handle
    // without any rights.
    std::uint32_t rights = desired & SERVICE_ALL_RIGHTS;
    if (desired & GENERIC_READ)
        rights |= SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS | SERVICE_INTERROGATE;
    if (desired & GENERIC_EXECUTE)
        rights |= SERVICE_START | SERVICE_STOP | SERVICE_PAUSE_CONTINUE;
    if (desired & GENERIC_ALL)
        rights |= SERVICE_ALL_RIGHTS;
    return rights;
}

bool matchesFilter(std::uint32_t state, std::uint32_t filter)
{
    // Every state other than stopped counts as active, so a service that is starting or stopping
    // passes SERVICE_ACTIVE.
    const bool stopped = state == SERVICE_STOPPED;
    return (filter & (stopped ? SERVICE_INACTIVE : SERVICE_ACTIVE)) != 0;
}

bool validStateFilter(std::uint32_t filter)
{
    // A filter of 0 is refused rather than answered with an empty list.
    return filter == SERVICE_ACTIVE || filter == SERVICE_INACTIVE || filter == SERVICE_STATE_ALL;
}

// Fills as many 36-byte records as the buffer holds. bytesNeeded: the size of what did not fit.
std::uint32_t fillRecords(const std::vector<EnumServiceStatus>& all, std::size_t first, std::uint32_t bufSize,
                          std::vector<EnumServiceStatus>& out, std::uint32_t& bytesNeeded)
{
    // Only whole records count. 100 bytes hold two of 36, so with five available the call returns
    // two, ERROR_MORE_DATA and 3 * 36 = 108 bytes needed.
    const std::size_t fits = bufSize / ENUM_SERVICE_STATUS_SIZE;
    // The subtraction is unsigned and would wrap if first were past the end, so callers must pass
    // at most all.size().
    const std::size_t available = all.size() - first;
    const std::size_t count = std::min(fits, available);
    out.assign(all.begin() + static_cast<std::ptrdiff_t>(first),
               all.begin() + static_cast<std::ptrdiff_t>(first + count));
    if (count < available) {
        bytesNeeded = static_cast<std::uint32_t>((available - count) * ENUM_SERVICE_STATUS_SIZE);
        return ERROR_MORE_DATA;
    }
    bytesNeeded = 0;
    return ERROR_SUCCESS;
}

std::string_view machineWithoutPrefix(std::string_view machine)
{
    // On a text shorter than two characters substr returns what there is, so the comparison fails
    // and the name stays as it is.
    if (machine.substr(0, 2) == "\\\\")
        machine.remove_prefix(2);
    return machine;
}

} // namespace

SimServiceControlManager::SimServiceControlManager(SimulatedNetwork& network) : m_network(network) {}

// Managers and services share one map and one number sequence; isService tells them apart.
ScHandle SimServiceControlManager::addHandle(const Handle& handle)
{
    const ScHandle h = m_nextHandle;
    m_nextHandle += 4;
    m_handles.emplace(h, handle);
    return h;
}

// Returns null for an unknown or closed handle and also for a manager handle; the callers turn
// that into ERROR_INVALID_HANDLE.
const SimServiceControlManager::Handle* SimServiceControlManager::serviceHandle(ScHandle handle) const
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end() || !it->second.isService)
        return nullptr;
    return &it->second;
}

std::uint32_t SimServiceControlManager::OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                                       ScHandle& manager)
{
    // Cleared first, so that every failure below leaves 0 in it.
    manager = 0;
    std::string_view machine = machineWithoutPrefix(machineName);
    // An empty name, or two backslashes alone, means the local computer.
    if (machine.empty())
        machine = m_network.localComputerName();
    SimulatedNetwork::Computer* computer = m_network.findComputer(machine);
    // The caller cannot tell these cases apart: an unknown name, an unreachable computer and one
    // without a manager give the same code.
    if (!computer || !computer->reachable || !computer->manager)
        return RPC_S_SERVER_UNAVAILABLE;
    // The session is checked only on opening. The other methods here do not look at it again, so
    // they do not refuse an open handle once the session has ended.
    if (computer->requiresSession && !computer->session)
        return ERROR_ACCESS_DENIED;
    Handle h;
    // The handle keeps a plain pointer, so the network must leave its computers in place while
    // handles are open.
    h.computer = computer;
    h.rights = managerRights(desiredAccess);
    manager = addHandle(h);
    return ERROR_SUCCESS;
}

EnumServiceStatus SimServiceControlManager::recordOf(const Handle& handle, std::size_t serviceIndex)
{
    // statusOf finds its service through a handle, so a copy is pointed at the listed service.
    // That lets the given handle be a manager's or that of another service on the same computer.
    Handle forService = handle;
    forService.serviceIndex = serviceIndex;
    const SimulatedNetwork::Service& s = handle.computer->services[serviceIndex];
    EnumServiceStatus record;
    record.serviceName = s.description.name;
    record.displayName = s.displayName();
    record.status = statusOf(forService);
    return record;
}

std::uint32_t SimServiceControlManager::EnumServicesStatusA(ScHandle manager, std::uint32_t serviceType,
                                                            std::uint32_t serviceState, std::uint32_t bufSize,
                                                            std::vector<EnumServiceStatus>& services,
                                                            std::uint32_t& bytesNeeded, std::uint32_t& resumeHandle)
{
    services.clear();
    bytesNeeded = 0;
    const auto it = m_handles.find(manager);
    if (it == m_handles.end() || it->second.isService)
        return ERROR_INVALID_HANDLE;
    const Handle& h = it->second;
    if (!(h.rights & SC_MANAGER_ENUMERATE_SERVICE))
        return ERROR_ACCESS_DENIED;
    // The type needs at least one bit, and none above the low six (0x3F).
    if (serviceType == 0 || (serviceType & ~0x3Fu) != 0 || !validStateFilter(serviceState))
        return ERROR_INVALID_PARAMETER;

    std::vector<std::size_t> order;
    // Either Win32 bit lists all services. A request for driver types alone succeeds with an empty
    // list.
    if (serviceType & SERVICE_WIN32) {
        for (std::size_t i = 0; i < h.computer->services.size(); ++i) {
            if (matchesFilter(m_network.service(*h.computer, i).state, serviceState))
                order.push_back(i);
        }
    }
    // Sorts the indices and not the services, because open service handles refer to their service
    // by its index.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return SimNames::less(h.computer->services[a].description.name, h.computer->services[b].description.name);
    });
    std::vector<EnumServiceStatus> all;
    all.reserve(order.size());
    for (std::size_t i : order)
        all.push_back(recordOf(h, i));

    // The resume handle is the index of the next record in the sorted list. With five services and
    // a 72-byte buffer, three calls return 2, 2 and 1 records and leave 2, 4 and 0 in it. A value
    // past the end is cut to the list's size and gives an empty result with ERROR_SUCCESS.
    const std::size_t first = std::min<std::size_t>(resumeHandle, all.size());
    const std::uint32_t result = fillRecords(all, first, bufSize, services, bytesNeeded);
    resumeHandle = result == ERROR_MORE_DATA ? static_cast<std::uint32_t>(first + services.size()) : 0;
    return result;
}

std::uint32_t SimServiceControlManager::OpenServiceA(ScHandle manager, const std::string& serviceName,
                                                     std::uint32_t desiredAccess, ScHandle& service)
{
    service = 0;
    const auto it = m_handles.find(manager);
    if (it == m_handles.end() || it->second.isService)
        return ERROR_INVALID_HANDLE;
    if (!(it->second.rights & SC_MANAGER_CONNECT))
        return ERROR_ACCESS_DENIED;
    const auto index = SimulatedNetwork::findService(*it->second.computer, serviceName);
    if (!index)
        return ERROR_SERVICE_DOES_NOT_EXIST;
    Handle h;
    h.isService = true;
    // The computer is copied from the manager's entry, so the service handle keeps working after
    // the manager handle is closed.
    h.computer = it->second.computer;
    h.serviceIndex = *index;
    h.rights = serviceRights(desiredAccess);
    service = addHandle(h);
    return ERROR_SUCCESS;
}

ServiceStatus SimServiceControlManager::statusOf(const Handle& handle)
{
    const SimulatedNetwork::Service& s = m_network.service(*handle.computer, handle.serviceIndex);
    ServiceStatus status;
    status.serviceType = SERVICE_WIN32_OWN_PROCESS;
    status.currentState = s.state;
    // A stop is announced as accepted only in these two states, not while the service is stopped
    // or changing state.
    if (s.state == SERVICE_RUNNING || s.state == SERVICE_PAUSED)
        status.controlsAccepted = SERVICE_ACCEPT_STOP;
    // During a transition the wait hint gives the caller PENDING_MS as a measure for its polling.
    if (s.transitionBegun) {
        status.checkPoint = 1;
        status.waitHint = static_cast<std::uint32_t>(SimulatedNetwork::PENDING_MS);
    }
    return status;
}

std::uint32_t SimServiceControlManager::QueryServiceStatus(ScHandle service, ServiceStatus& status)
{
    const Handle* h = serviceHandle(service);
    if (!h)
        return ERROR_INVALID_HANDLE;
    if (!(h->rights & SERVICE_QUERY_STATUS))
        return ERROR_ACCESS_DENIED;
    status = statusOf(*h);
    return ERROR_SUCCESS;
}

std::uint32_t SimServiceControlManager::QueryServiceConfigA(ScHandle service, std::uint32_t bufSize,
                                                            QueryServiceConfig& config, std::uint32_t& bytesNeeded)
{
    const Handle* h = serviceHandle(service);
    if (!h)
        return ERROR_INVALID_HANDLE;
    if (!(h->rights & SERVICE_QUERY_CONFIG))
        return ERROR_ACCESS_DENIED;
    const SimulatedNetwork::Service& s = h->computer->services[h->serviceIndex];
    const ServiceDescription& d = s.description;
    // The fixed record, then every text with its NUL; the dependencies end with one more NUL.
    std::size_t needed =
        QUERY_SERVICE_CONFIG_SIZE + d.path.size() + 1 + d.account.size() + 1 + s.displayName().size() + 1 + 1;
    // Each dependency takes its length and a NUL: "Tcpip" and "Afd" add 6 + 4 = 10 bytes.
    for (const std::string& dep : d.dependsOn)
        needed += dep.size() + 1;
    // Set before the size check and on success too, so a caller can ask with a size of 0 and call
    // again with the size it gets. On a short buffer config stays untouched.
    bytesNeeded = static_cast<std::uint32_t>(needed);
    if (bufSize < needed)
        return ERROR_INSUFFICIENT_BUFFER;
    config = QueryServiceConfig{};
    config.serviceType = SERVICE_WIN32_OWN_PROCESS;
    config.startType = d.startType;
    config.errorControl = 1; // SERVICE_ERROR_NORMAL
    config.binaryPathName = d.path;
    config.dependencies = d.dependsOn;
    config.serviceStartName = d.account;
    config.displayName = s.displayName();
    return ERROR_SUCCESS;
}

std::uint32_t SimServiceControlManager::StartServiceA(ScHandle service)
{
    const Handle* h = serviceHandle(service);
    if (!h)
        return ERROR_INVALID_HANDLE;
    if (!(h->rights & SERVICE_START))
        return ERROR_ACCESS_DENIED;
    // The network decides whether the start is possible, and its code goes back unchanged.
    return m_network.startService(*h->computer, h->serviceIndex);
}

std::uint32_t SimServiceControlManager::ControlService(ScHandle service, std::uint32_t control, ServiceStatus& status)
{
    const Handle* h = serviceHandle(service);
    if (!h)
        return ERROR_INVALID_HANDLE;
    std::uint32_t result = ERROR_SUCCESS;
    // The right needed depends on the control, so it is checked in each case and not once for all.
    switch (control) {
    case SERVICE_CONTROL_STOP:
        if (!(h->rights & SERVICE_STOP))
            return ERROR_ACCESS_DENIED;
        result = m_network.stopService(*h->computer, h->serviceIndex);
        break;
    case SERVICE_CONTROL_INTERROGATE:
        if (!(h->rights & SERVICE_INTERROGATE))
            return ERROR_ACCESS_DENIED;
        // Interrogating changes nothing; the answer is the status filled in below.
        break;
    default:
        result = ERROR_INVALID_SERVICE_CONTROL;
        break;
    }
    // Also filled in when the network refuses the stop or the control is not supported. Only a bad
    // handle or a missing right leaves status as it was.
    status = statusOf(*h);
    return result;
}

std::uint32_t SimServiceControlManager::EnumDependentServicesA(ScHandle service, std::uint32_t serviceState,
                                                               std::uint32_t bufSize,
                                                               std::vector<EnumServiceStatus>& services,
                                                               std::uint32_t& bytesNeeded)
{
    services.clear();
    bytesNeeded = 0;
    const Handle* h = serviceHandle(service);
    if (!h)
        return ERROR_INVALID_HANDLE;
    if (!(h->rights & SERVICE_ENUMERATE_DEPENDENTS))
        return ERROR_ACCESS_DENIED;
    if (!validStateFilter(serviceState))
        return ERROR_INVALID_PARAMETER;
    std::vector<EnumServiceStatus> all;
    // The dependents stay in the order the network gives them; unlike EnumServicesStatusA, nothing
    // is sorted here.
    for (std::size_t i : m_network.dependents(*h->computer, h->serviceIndex)) {
        if (matchesFilter(m_network.service(*h->computer, i).state, serviceState))
            all.push_back(recordOf(*h, i));
    }
    // With three dependents and a 36-byte buffer, one record is returned and fillRecords reports
    // 72 bytes for the rest, which becomes 108 for all three below.
    const std::uint32_t result = fillRecords(all, 0, bufSize, services, bytesNeeded);
    // There is no resume handle here: a caller that must ask again needs room for the whole list.
    if (result == ERROR_MORE_DATA)
        bytesNeeded = static_cast<std::uint32_t>(all.size() * ENUM_SERVICE_STATUS_SIZE);
    return result;
}

std::uint32_t SimServiceControlManager::CloseServiceHandle(ScHandle handle)
{
    // erase returns how many entries it removed, so 0 means that the handle was unknown or already
    // closed.
    if (m_handles.erase(handle) == 0)
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

} // namespace wl::platform
