/*
 * Carries calls on Windows services to the ANSI functions of advapi32 and turns their raw records
 * into the interface's own types. The handle from OpenSCManagerA goes into the service listing and
 * into OpenServiceA, whose handle the status, configuration, start, control and dependents calls
 * take; CloseServiceHandle ends both kinds. The methods return 0 or a Win32 error code and keep no
 * state between calls. Variable-length answers land in a CallBuffer, and their texts are copied
 * out only after their pointers have been checked against it.
 */
#include "platform/win32/Win32Services.h"

#include <windows.h>
// The interface's record of the same name.
#undef QueryServiceConfig

#include <algorithm>
#include <cstring>
#include <memory>

namespace wl::platform {

namespace {

// The largest buffer the listing calls take.
constexpr std::uint32_t MaxListBuffer = 256 * 1024;

SC_HANDLE toHandle(ScHandle h)
{
    return reinterpret_cast<SC_HANDLE>(h);
}

// Wrap the API call itself in this: another call made in between could overwrite the thread's last
// error.
std::uint32_t result(BOOL ok)
{
    return ok ? 0 : GetLastError();
}

// A zeroed buffer of size bytes, aligned for the records the calls write into it.
class CallBuffer {
public:
    // Rounds up to whole 8-byte words and adds one: size 10 gives 3 words, size 0 still gives 1.
    // The zeroing matters to readers, because a record the call never wrote then holds null
    // pointers, which text() refuses.
    explicit CallBuffer(std::uint32_t size)
        : m_size(size), m_words(std::make_unique<std::uint64_t[]>((std::size_t{size} + 7) / 8 + 1))
    {
    }
    // Size 0 yields null, so a caller can ask for the needed size without supplying a buffer.
    BYTE* data() { return m_size ? reinterpret_cast<BYTE*>(m_words.get()) : nullptr; }
    std::uint32_t size() const { return m_size; }

    // The NUL-terminated text at p when it lies wholly inside the buffer.
    bool text(const char* p, std::string& out) const
    {
        const char* begin = reinterpret_cast<const char*>(m_words.get());
        // The end is exclusive. On any refusal out keeps its former value.
        if (p == nullptr || p < begin || p >= begin + m_size)
            return false;
        // The search covers just the bytes left after p: with 100 bytes and p at offset 90, it
        // looks at 10.
        const void* nul = std::memchr(p, '\0', static_cast<std::size_t>(begin + m_size - p));
        if (!nul)
            return false;
        out.assign(p, static_cast<const char*>(nul));
        return true;
    }

    // Text that may be absent: null or outside the buffer reads as empty.
    std::string optionalText(const char* p) const
    {
        std::string out;
        text(p, out);
        return out;
    }

private:
    std::uint32_t m_size;
    std::unique_ptr<std::uint64_t[]> m_words;
};

ServiceStatus fromStatus(const SERVICE_STATUS& s)
{
    ServiceStatus out;
    out.serviceType = s.dwServiceType;
    out.currentState = s.dwCurrentState;
    out.controlsAccepted = s.dwControlsAccepted;
    out.win32ExitCode = s.dwWin32ExitCode;
    out.serviceSpecificExitCode = s.dwServiceSpecificExitCode;
    out.checkPoint = s.dwCheckPoint;
    out.waitHint = s.dwWaitHint;
    return out;
}

// The records the call says it returned, as far as they were really written.
void readRecords(CallBuffer& buffer, DWORD returned, std::vector<EnumServiceStatus>& services)
{
    // Whole records only, so a count larger than the buffer can hold never leads the loop past its
    // end. With size 0 this is 0 and the null data() is not dereferenced.
    const std::size_t fits = buffer.size() / sizeof(ENUM_SERVICE_STATUSA);
    const auto* records = reinterpret_cast<const ENUM_SERVICE_STATUSA*>(buffer.data());
    for (std::size_t i = 0; i < std::min<std::size_t>(returned, fits); ++i) {
        EnumServiceStatus record;
        // The first record with a bad name ends the list; those before it stay, and this
        // half-filled one is dropped.
        if (!buffer.text(records[i].lpServiceName, record.serviceName) ||
            !buffer.text(records[i].lpDisplayName, record.displayName))
            break;
        record.status = fromStatus(records[i].ServiceStatus);
        services.push_back(std::move(record));
    }
}

} // namespace

std::uint32_t Win32ServiceControlManager::OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                                         ScHandle& manager)
{
    // Cleared first, so a failed open leaves 0 instead of the caller's old handle.
    manager = 0;
    // A null machine name means the local computer; the null after it selects the default service
    // database.
    SC_HANDLE h = ::OpenSCManagerA(machineName.empty() ? nullptr : machineName.c_str(), nullptr, desiredAccess);
    if (!h)
        return GetLastError();
    manager = reinterpret_cast<ScHandle>(h);
    return 0;
}

std::uint32_t Win32ServiceControlManager::EnumServicesStatusA(ScHandle manager, std::uint32_t serviceType,
                                                              std::uint32_t serviceState, std::uint32_t bufSize,
                                                              std::vector<EnumServiceStatus>& services,
                                                              std::uint32_t& bytesNeeded,
                                                              std::uint32_t& resumeHandle)
{
    services.clear();
    // A request for 1 MB is cut to 256 KB, so even a large bufSize can end in ERROR_MORE_DATA.
    CallBuffer buffer(std::min(bufSize, MaxListBuffer));
    DWORD needed = 0;
    DWORD returned = 0;
    DWORD resume = resumeHandle;
    const std::uint32_t error =
        result(::EnumServicesStatusA(toHandle(manager), serviceType, serviceState,
                                     reinterpret_cast<ENUM_SERVICE_STATUSA*>(buffer.data()), buffer.size(), &needed,
                                     &returned, &resume));
    bytesNeeded = error == 0 ? 0 : needed;
    // Handed back so the caller can pass it in again and continue after the last record. Since
    // services is cleared at each call, the caller has to gather the batches.
    resumeHandle = resume;
    if (error == 0 || error == ERROR_MORE_DATA)
        readRecords(buffer, returned, services);
    return error;
}

std::uint32_t Win32ServiceControlManager::OpenServiceA(ScHandle manager, const std::string& serviceName,
                                                       std::uint32_t desiredAccess, ScHandle& service)
{
    service = 0;
    SC_HANDLE h = ::OpenServiceA(toHandle(manager), serviceName.c_str(), desiredAccess);
    if (!h)
        return GetLastError();
    service = reinterpret_cast<ScHandle>(h);
    return 0;
}

std::uint32_t Win32ServiceControlManager::QueryServiceStatus(ScHandle service, ServiceStatus& status)
{
    SERVICE_STATUS s{};
    const std::uint32_t error = result(::QueryServiceStatus(toHandle(service), &s));
    if (error == 0)
        status = fromStatus(s);
    return error;
}

std::uint32_t Win32ServiceControlManager::QueryServiceConfigA(ScHandle service, std::uint32_t bufSize,
                                                              QueryServiceConfig& config, std::uint32_t& bytesNeeded)
{
    // The call takes at most 8 KB.
    CallBuffer buffer(std::min<std::uint32_t>(bufSize, 8 * 1024));
    DWORD needed = 0;
    auto* record = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    const std::uint32_t error = result(::QueryServiceConfigA(toHandle(service), record, buffer.size(), &needed));
    // Passed on as the call left it, also on success, unlike the listings, which report 0 then.
    bytesNeeded = needed;
    if (error != 0)
        return error;
    // The fields below are read straight from the record, so it must fit whole, whatever the call
    // returned. For size 0 record is null.
    if (buffer.size() < sizeof(QUERY_SERVICE_CONFIGA))
        return ERROR_INSUFFICIENT_BUFFER;
    // Starts from an empty record, as the loop below appends to dependencies; on the error returns
    // above config is untouched.
    config = QueryServiceConfig{};
    config.serviceType = record->dwServiceType;
    config.startType = record->dwStartType;
    config.errorControl = record->dwErrorControl;
    config.binaryPathName = buffer.optionalText(record->lpBinaryPathName);
    config.loadOrderGroup = buffer.optionalText(record->lpLoadOrderGroup);
    config.tagId = record->dwTagId;
    config.serviceStartName = buffer.optionalText(record->lpServiceStartName);
    config.displayName = buffer.optionalText(record->lpDisplayName);
    // Dependencies: texts one after the other, the list closed by an empty one.
    const char* p = record->lpDependencies;
    std::string name;
    // For "RpcSs\0Tcpip\0\0" p moves on by 6 each time, and the empty third text ends the loop. A
    // null p, or a list without its closing text, ends it too, since text() fails outside the
    // buffer.
    while (buffer.text(p, name) && !name.empty()) {
        config.dependencies.push_back(name);
        p += name.size() + 1;
    }
    return 0;
}

std::uint32_t Win32ServiceControlManager::StartServiceA(ScHandle service)
{
    // Success means that the start was accepted, not that the service is running yet;
    // QueryServiceStatus shows its progress.
    return result(::StartServiceA(toHandle(service), 0, nullptr));
}

std::uint32_t Win32ServiceControlManager::ControlService(ScHandle service, std::uint32_t control,
                                                         ServiceStatus& status)
{
    // For errors other than those listed below, the caller's status keeps its earlier values.
    SERVICE_STATUS s{};
    const std::uint32_t error = result(::ControlService(toHandle(service), control, &s));
    // The status is filled on success and for the refusals that report the service's state.
    if (error == 0 || error == ERROR_INVALID_SERVICE_CONTROL || error == ERROR_SERVICE_CANNOT_ACCEPT_CTRL ||
        error == ERROR_SERVICE_NOT_ACTIVE)
        status = fromStatus(s);
    return error;
}

std::uint32_t Win32ServiceControlManager::EnumDependentServicesA(ScHandle service, std::uint32_t serviceState,
                                                                 std::uint32_t bufSize,
                                                                 std::vector<EnumServiceStatus>& services,
                                                                 std::uint32_t& bytesNeeded)
{
    services.clear();
    CallBuffer buffer(std::min(bufSize, MaxListBuffer));
    DWORD needed = 0;
    DWORD returned = 0;
    // There is no resume handle here: after ERROR_MORE_DATA the whole list has to be asked for
    // again with a larger buffer, within MaxListBuffer.
    const std::uint32_t error =
        result(::EnumDependentServicesA(toHandle(service), serviceState,
                                        reinterpret_cast<ENUM_SERVICE_STATUSA*>(buffer.data()), buffer.size(), &needed,
                                        &returned));
    bytesNeeded = error == 0 ? 0 : needed;
    if (error == 0 || error == ERROR_MORE_DATA)
        readRecords(buffer, returned, services);
    return error;
}

std::uint32_t Win32ServiceControlManager::CloseServiceHandle(ScHandle handle)
{
    return result(::CloseServiceHandle(toHandle(handle)));
}

} // namespace wl::platform
