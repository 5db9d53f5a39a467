#pragma once

// The system services on Windows: each a thin translation to the real call. These declarations use only
// the platform's interfaces; <windows.h> stays inside the implementation files, apart from Win32Types.h,
// whose constants share its names.

#include "platform/SystemServices.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wl::platform {

// advapi32. Records are read only as far as the call wrote them: a record counts when it lies inside the
// buffer and its texts point into it and end there.
class Win32ServiceControlManager final : public IServiceControlManager {
public:
    std::uint32_t OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                 ScHandle& manager) override;
    std::uint32_t EnumServicesStatusA(ScHandle manager, std::uint32_t serviceType, std::uint32_t serviceState,
                                      std::uint32_t bufSize, std::vector<EnumServiceStatus>& services,
                                      std::uint32_t& bytesNeeded, std::uint32_t& resumeHandle) override;
    std::uint32_t OpenServiceA(ScHandle manager, const std::string& serviceName, std::uint32_t desiredAccess,
                               ScHandle& service) override;
    std::uint32_t QueryServiceStatus(ScHandle service, ServiceStatus& status) override;
    std::uint32_t QueryServiceConfigA(ScHandle service, std::uint32_t bufSize, QueryServiceConfig& config,
                                      std::uint32_t& bytesNeeded) override;
    std::uint32_t StartServiceA(ScHandle service) override;
    std::uint32_t ControlService(ScHandle service, std::uint32_t control, ServiceStatus& status) override;
    std::uint32_t EnumDependentServicesA(ScHandle service, std::uint32_t serviceState, std::uint32_t bufSize,
                                         std::vector<EnumServiceStatus>& services,
                                         std::uint32_t& bytesNeeded) override;
    std::uint32_t CloseServiceHandle(ScHandle handle) override;
};

// wsock32 and icmp.dll (iphlpapi).
class Win32IcmpEcho final : public IIcmpEcho {
public:
    int WSAStartup(std::uint16_t versionRequested) override;
    int WSACleanup() override;
    bool gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress) override;
    std::uint32_t inet_addr(const std::string& text) override;
    IcmpHandle IcmpCreateFile() override;
    // A failed echo never leaves status 0: the record's status, else the call's error, else
    // IP_GENERAL_FAILURE.
    std::uint32_t IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& requestData,
                               IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs) override;
    bool IcmpCloseHandle(IcmpHandle handle) override;
};

// mpr.
class Win32NetConnections final : public INetConnections {
public:
    std::uint32_t WNetAddConnection2A(const NetResource& resource, const std::string& password,
                                      const std::string& userName, std::uint32_t flags) override;
    std::uint32_t WNetCancelConnection2A(const std::string& name, std::uint32_t flags, bool force) override;
};

// netapi32 NetServerEnum: the computers the browser service knows; none when it fails. The call is made once,
// its resume handle at zero (the call reserves it): ERROR_MORE_DATA yields the entries it returned.
class Win32NetworkBrowser final : public INetworkBrowser {
public:
    // NetServerEnum at level 100 for every server type: the buffer it allocated (freed with NetApiBufferFree),
    // the entries read, and the resume handle it is given.
    using ServerEnumCall =
        std::function<std::uint32_t(void*& buffer, std::uint32_t& entriesRead, std::uint32_t& resumeHandle)>;

    Win32NetworkBrowser(); // the real call
    explicit Win32NetworkBrowser(ServerEnumCall call);

    std::vector<std::string> Computers() override;

private:
    ServerEnumCall m_call;
};

// netapi32 NetMessageBufferSend. Never passes more bytes than the buffer holds.
class Win32Messenger final : public IMessenger {
public:
    std::uint32_t NetMessageBufferSend(const std::u16string& serverName, const std::u16string& messageName,
                                       const std::u16string& fromName, const std::vector<std::uint8_t>& buffer,
                                       std::uint32_t bufferLength) override;
};

// The "MAPI.Session" automation object through COM. An object that is not registered or cannot be
// created is error 429, as a script's CreateObject reports it.
class Win32Mapi final : public IMapi {
public:
    std::unique_ptr<IMapiSession> CreateSession(AutomationError& error) override;
};

// shell32 ShellExecuteA and ShellExecuteW.
class Win32Shell final : public IShell {
public:
    int ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCommand) override;
    int ShellExecuteW(const std::u16string& verb, const std::u16string& file, const std::u16string& parameters,
                      const std::u16string& directory, int showCommand) override;
};

// winmm PlaySoundA and kernel32 Beep. The Win32 Beep sounds for its whole duration before it returns: here
// a thread of its own plays one tone at a time, so Beep returns at once. A tone asked for while one sounds
// waits and sounds right after it; one asked for while a tone waits is dropped (and succeeds). A frequency
// outside 37 to 32767 Hz fails at once.
class Win32Sound final : public ISound {
public:
    // Plays a tone on the sound thread, returning when it has sounded.
    using TonePlayer = std::function<void(std::uint32_t frequencyHz, std::uint32_t durationMs)>;

    Win32Sound(); // the Win32 Beep
    explicit Win32Sound(TonePlayer player);
    // Waits for the tone that sounds; one not yet begun is not played.
    ~Win32Sound() override;
    Win32Sound(const Win32Sound&) = delete;
    Win32Sound& operator=(const Win32Sound&) = delete;

    CallResult PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags) override;
    bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    // Drops the tone that waits; the one that sounds ends in its time.
    void CancelBeeps() override;
    // A tone is waiting or sounding.
    bool sounding() const;

private:
    struct Tone {
        std::uint32_t frequencyHz;
        std::uint32_t durationMs;
    };
    void playTones();

    TonePlayer m_player;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Tone> m_next; // asked for, not yet begun
    bool m_playing = false;     // begun and not yet ended
    bool m_stopping = false;
    std::thread m_thread; // started with the first tone
};

// GetComputerNameA and GetVersionExA.
class Win32SystemInfo final : public ISystemInfo {
public:
    std::string GetComputerNameA() override;
    // recordSize is passed to the call as the record's size, as the caller set it.
    bool GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info) override;
};

// GetTickCount64, GetLocalTime, GetTimeZoneInformation and Sleep.
class Win32Clock final : public IClock {
public:
    std::int64_t monotonicMs() override;
    std::int64_t localNowMs() override;
    std::int32_t utcOffsetSeconds() override;
    void Sleep(std::uint32_t milliseconds) override;
};

// Every system service of this computer but the single-instance rule.
class Win32SystemServices final {
public:
    void fill(SystemServices& services);

    Win32ServiceControlManager scm;
    Win32IcmpEcho icmp;
    Win32NetConnections net;
    Win32NetworkBrowser browser;
    Win32Messenger messenger;
    Win32Mapi mapi;
    Win32Shell shell;
    Win32Sound sound;
    Win32SystemInfo system;
    Win32Clock clock;
};

} // namespace wl::platform
