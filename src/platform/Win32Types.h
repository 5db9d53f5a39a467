/*
 * Gives the Win32 numbers the program exchanges with the platform services as typed constants, so
 * code that never sees a Windows header can still speak in Win32 results, rights and states. There
 * is no state and no call order here. The values fall into two kinds: bit flags that are combined
 * with |, such as access rights, and plain codes that are compared for equality, such as errors
 * and current states. The same small number recurs in unrelated groups, so a value means something
 * only together with the call it belongs to. LinuxIcmpEcho takes its echo statuses from here and
 * LinuxShell its int results.
 */
#pragma once

// Win32 constants the program passes to and receives from the system services. Values are the published ones.

#include <cstdint>

namespace wl::win32 {

// Error codes (GetLastError / function results).
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr std::uint32_t ERROR_BAD_NETPATH = 53;
inline constexpr std::uint32_t ERROR_BAD_NET_NAME = 67;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;
inline constexpr std::uint32_t ERROR_MORE_DATA = 234;
inline constexpr std::uint32_t ERROR_IO_PENDING = 997;
// The service errors from here to 1068 are results of a call; they are distinct from the SERVICE_
// states and start types below, so ERROR_SERVICE_DISABLED (1058) is what a refused start returns,
// while SERVICE_DISABLED (4) is a configured start type.
inline constexpr std::uint32_t ERROR_DEPENDENT_SERVICES_RUNNING = 1051;
inline constexpr std::uint32_t ERROR_INVALID_SERVICE_CONTROL = 1052;
inline constexpr std::uint32_t ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
inline constexpr std::uint32_t ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr std::uint32_t ERROR_SERVICE_DISABLED = 1058;
inline constexpr std::uint32_t ERROR_SERVICE_DOES_NOT_EXIST = 1060;
inline constexpr std::uint32_t ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
inline constexpr std::uint32_t ERROR_SERVICE_NOT_ACTIVE = 1062;
inline constexpr std::uint32_t ERROR_SERVICE_DEPENDENCY_FAIL = 1068;
// Same value as ERROR_INVALID_HANDLE, so the two cannot both be case labels of one switch.
inline constexpr std::uint32_t ERROR_INVALID_SERVICE_CONTROL_HANDLE = 6;
inline constexpr std::uint32_t ERROR_NOT_CONNECTED = 2250;
inline constexpr std::uint32_t RPC_S_SERVER_UNAVAILABLE = 1722;
inline constexpr std::uint32_t NERR_NetworkError = 2136;
inline constexpr std::uint32_t NERR_NameNotFound = 2273;

// Service control manager access rights.
inline constexpr std::uint32_t SC_MANAGER_CONNECT = 0x0001;
inline constexpr std::uint32_t SC_MANAGER_ENUMERATE_SERVICE = 0x0004;
// A union of rights: 0xF0000 for the standard rights plus 0x3F for the six manager rights, which
// include the two above.
inline constexpr std::uint32_t SC_MANAGER_ALL_ACCESS = 0xF003F;

// Service access rights.
inline constexpr std::uint32_t SERVICE_QUERY_CONFIG = 0x0001;
inline constexpr std::uint32_t SERVICE_QUERY_STATUS = 0x0004;
inline constexpr std::uint32_t SERVICE_ENUMERATE_DEPENDENTS = 0x0008;
inline constexpr std::uint32_t SERVICE_START = 0x0010;
inline constexpr std::uint32_t SERVICE_STOP = 0x0020;
inline constexpr std::uint32_t SERVICE_PAUSE_CONTINUE = 0x0040;
inline constexpr std::uint32_t SERVICE_INTERROGATE = 0x0080;
// 0xF0000 for the standard rights plus 0x1FF for the nine service rights, so a test for one right
// must mask with & and not compare for equality.
inline constexpr std::uint32_t SERVICE_ALL_ACCESS = 0xF01FF;
// The generic rights occupy the top four bits and so never overlap the specific rights above.
inline constexpr std::uint32_t GENERIC_READ = 0x80000000;
inline constexpr std::uint32_t GENERIC_WRITE = 0x40000000;
inline constexpr std::uint32_t GENERIC_EXECUTE = 0x20000000;
inline constexpr std::uint32_t GENERIC_ALL = 0x10000000;

// Service types and state filters.
inline constexpr std::uint32_t SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr std::uint32_t SERVICE_WIN32_SHARE_PROCESS = 0x20;
// Both process kinds together, 0x10 | 0x20, as a filter for enumeration.
inline constexpr std::uint32_t SERVICE_WIN32 = 0x30;
inline constexpr std::uint32_t SERVICE_ACTIVE = 1;
inline constexpr std::uint32_t SERVICE_INACTIVE = 2;
// SERVICE_ACTIVE | SERVICE_INACTIVE, 1 | 2. These filters are not the current states below, where
// 1 means stopped.
inline constexpr std::uint32_t SERVICE_STATE_ALL = 3;

// Current states.
inline constexpr std::uint32_t SERVICE_STOPPED = 1;
// States are consecutive numbers and not bits: 3 is stop pending, not a mix of 1 and 2.
inline constexpr std::uint32_t SERVICE_START_PENDING = 2;
inline constexpr std::uint32_t SERVICE_STOP_PENDING = 3;
inline constexpr std::uint32_t SERVICE_RUNNING = 4;
inline constexpr std::uint32_t SERVICE_CONTINUE_PENDING = 5;
inline constexpr std::uint32_t SERVICE_PAUSE_PENDING = 6;
inline constexpr std::uint32_t SERVICE_PAUSED = 7;

// Start types.
inline constexpr std::uint32_t SERVICE_BOOT_START = 0;
inline constexpr std::uint32_t SERVICE_SYSTEM_START = 1;
inline constexpr std::uint32_t SERVICE_AUTO_START = 2;
inline constexpr std::uint32_t SERVICE_DEMAND_START = 3;
inline constexpr std::uint32_t SERVICE_DISABLED = 4;

// Controls.
inline constexpr std::uint32_t SERVICE_CONTROL_STOP = 1;
// A request sent to a service; SERVICE_RUNNING shares the value 4 but is a state that comes back.
inline constexpr std::uint32_t SERVICE_CONTROL_INTERROGATE = 4;

// Accepted controls.
inline constexpr std::uint32_t SERVICE_ACCEPT_STOP = 1;

// Sizes of the published records.
inline constexpr std::uint32_t ENUM_SERVICE_STATUS_SIZE = 36;
// The record sizes are those of the 32-bit layout, where a pointer takes four bytes: nine
// four-byte fields make 36 here. They must not be replaced by sizeof on a 64-bit build.
inline constexpr std::uint32_t QUERY_SERVICE_CONFIG_SIZE = 36;
// Five four-byte fields and a 128-byte ANSI text: 20 + 128 = 148.
inline constexpr std::uint32_t OSVERSIONINFO_SIZE = 148;

// Platform ids (GetVersionExA).
inline constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

// ICMP echo status codes.
inline constexpr std::uint32_t IP_SUCCESS = 0;
inline constexpr std::uint32_t IP_BUF_TOO_SMALL = 11001;
inline constexpr std::uint32_t IP_DEST_NET_UNREACHABLE = 11002;
inline constexpr std::uint32_t IP_DEST_HOST_UNREACHABLE = 11003;
inline constexpr std::uint32_t IP_DEST_PROT_UNREACHABLE = 11004;
inline constexpr std::uint32_t IP_DEST_PORT_UNREACHABLE = 11005;
inline constexpr std::uint32_t IP_REQ_TIMED_OUT = 11010;
inline constexpr std::uint32_t IP_TTL_EXPIRED_TRANSIT = 11013;
inline constexpr std::uint32_t IP_GENERAL_FAILURE = 11050;
inline constexpr std::uint32_t INADDR_NONE_VALUE = 0xFFFFFFFFu;
// The 32-bit record without the echoed data; LinuxIcmpEcho subtracts it from the caller's buffer
// size to find the room for data.
inline constexpr std::uint32_t ICMP_ECHO_REPLY_SIZE = 28;

// Network connections (NETRESOURCE and flags).
inline constexpr std::uint32_t RESOURCE_GLOBALNET = 2;
inline constexpr std::uint32_t RESOURCETYPE_DISK = 1;
inline constexpr std::uint32_t RESOURCEDISPLAYTYPE_SHARE = 3;
inline constexpr std::uint32_t RESOURCEUSAGE_CONNECTABLE = 1;
inline constexpr std::uint32_t CONNECT_UPDATE_PROFILE = 1;
inline constexpr std::uint32_t CONNECT_INTERACTIVE = 8;

// PlaySoundA flags.
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_LOOP = 0x0008;

// ShellExecuteA show commands and error results (32 or less is failure).
inline constexpr int SW_SHOWNORMAL = 1;
// These are int, unlike the rest, because the shell call's result is compared as a signed number;
// several repeat an ERROR_ value, as 2, 3 and 5 do.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int ERROR_BAD_FORMAT = 11;
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_DDETIMEOUT = 28;
inline constexpr int SE_ERR_DDEFAIL = 29;
inline constexpr int SE_ERR_DDEBUSY = 30;
inline constexpr int SE_ERR_NOASSOC = 31;
// The highest failure value: 33 and above means success.
inline constexpr int SE_ERR_DLLNOTFOUND = 32;

} // namespace wl::win32
