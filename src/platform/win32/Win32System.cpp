// The shell, sound, computer name and version, the clock, and the set of all system services.

#include "platform/win32/Win32Services.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

namespace wl::platform {

// Empty verb, parameters and directory go as null, which leaves the choice to the shell; file is
// passed even when empty. The returned HINSTANCE is really a number: above 32 is success, anything
// else an error code.
int Win32Shell::ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                              const std::string& directory, int showCommand)
{
    const HINSTANCE h =
        ::ShellExecuteA(nullptr, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                        parameters.empty() ? nullptr : parameters.c_str(),
                        directory.empty() ? nullptr : directory.c_str(), showCommand);
    return static_cast<int>(reinterpret_cast<INT_PTR>(h));
}

int Win32Shell::ShellExecuteW(const std::u16string& verb, const std::u16string& file, const std::u16string& parameters,
                              const std::u16string& directory, int showCommand)
{
    const auto text = [](const std::u16string& s) {
        // On Windows wchar_t is a 16-bit UTF-16 unit like char16_t, so the text is passed without
        // conversion.
        return s.empty() ? nullptr : reinterpret_cast<const wchar_t*>(s.c_str());
    };
    const HINSTANCE h = ::ShellExecuteW(nullptr, text(verb), reinterpret_cast<const wchar_t*>(file.c_str()),
                                        text(parameters), text(directory), showCommand);
    return static_cast<int>(reinterpret_cast<INT_PTR>(h));
}

CallResult Win32Sound::PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags)
{
    // An absent name goes as null, which stops the waveform sound now playing.
    if (::PlaySoundA(name ? name->c_str() : nullptr, nullptr, flags))
        return {};
    return {false, GetLastError()};
}

namespace {

constexpr std::uint32_t LowestTone = 37;
constexpr std::uint32_t HighestTone = 32767;

} // namespace

Win32Sound::Win32Sound()
    : Win32Sound([](std::uint32_t frequencyHz, std::uint32_t durationMs) { ::Beep(frequencyHz, durationMs); })
{
}

Win32Sound::Win32Sound(TonePlayer player) : m_player(std::move(player)) {}

Win32Sound::~Win32Sound()
{
    {
        // The flag is set under the mutex so that playTones cannot miss it between testing its
        // condition and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // No thread exists if no tone was ever accepted. The join must finish before the members that
    // playTones uses are destroyed.
    if (m_thread.joinable())
        m_thread.join();
}

bool Win32Sound::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs)
{
    if (frequencyHz < LowestTone || frequencyHz > HighestTone)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_next)
            return true;
        m_next = Tone{frequencyHz, durationMs};
        // Started while the mutex is held: the new thread blocks at its own lock until this scope
        // ends, then finds m_next set.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { playTones(); });
    }
    m_wake.notify_all();
    return true;
}

void Win32Sound::CancelBeeps()
{
    const std::lock_guard lock(m_mutex);
    m_next.reset();
}

bool Win32Sound::sounding() const
{
    const std::lock_guard lock(m_mutex);
    // Both are needed: a tone moves from m_next to m_playing within one hold of the mutex, so no
    // gap shows between the two.
    return m_playing || m_next;
}

void Win32Sound::playTones()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Returns at once if a tone was asked for during the previous one, so a notification sent
        // while the player ran is not lost.
        m_wake.wait(lock, [this] { return m_stopping || m_next; });
        // Tested before m_next is taken, which is why a waiting tone goes unplayed at destruction.
        if (m_stopping)
            return;
        const Tone tone = *m_next;
        m_next.reset();
        m_playing = true;
        // The player blocks for the tone's whole length; holding the mutex would make Beep,
        // CancelBeeps and sounding wait as long.
        lock.unlock();
        m_player(tone.frequencyHz, tone.durationMs);
        lock.lock();
        m_playing = false;
    }
}

std::string Win32SystemInfo::GetComputerNameA()
{
    char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof buffer;
    if (!::GetComputerNameA(buffer, &size))
        return {};
    // On success size is the length without the NUL, while on input it counted the NUL's room too.
    return std::string(buffer, size);
}

bool Win32SystemInfo::GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info)
{
    // Room for the larger record; the call reads the size the caller set.
    OSVERSIONINFOEXA record{};
    // A larger size would let the call write past record.
    if (recordSize > sizeof record)
        return false;
    record.dwOSVersionInfoSize = recordSize;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&record)))
        return false;
#pragma GCC diagnostic pop
    info.majorVersion = record.dwMajorVersion;
    info.minorVersion = record.dwMinorVersion;
    info.buildNumber = record.dwBuildNumber;
    info.platformId = record.dwPlatformId;
    // Bounded by the array, in case it holds no NUL.
    info.csdVersion.assign(record.szCSDVersion, strnlen(record.szCSDVersion, sizeof record.szCSDVersion));
    return true;
}

std::int64_t Win32Clock::monotonicMs()
{
    // Counts from system start, so changes of the wall clock do not move it, as they do
    // localNowMs.
    return static_cast<std::int64_t>(::GetTickCount64());
}

std::int64_t Win32Clock::localNowMs()
{
    // The local calendar fields counted as if they were UTC: milliseconds since 1970-01-01 00:00 local.
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    FILETIME asIfUtc{};
    if (!::SystemTimeToFileTime(&local, &asIfUtc))
        return 0;
    // FILETIME counts 100 ns steps from 1601, split in two halves. At 1970-01-01 00:00 local the
    // ticks are 116444736000000000; divided by 10000 they equal From1601To1970Ms, and the result
    // is 0.
    const std::int64_t ticks = (static_cast<std::int64_t>(asIfUtc.dwHighDateTime) << 32) | asIfUtc.dwLowDateTime;
    constexpr std::int64_t TicksPerMs = 10000;
    constexpr std::int64_t From1601To1970Ms = 11644473600000LL;
    return ticks / TicksPerMs - From1601To1970Ms;
}

std::int32_t Win32Clock::utcOffsetSeconds()
{
    // The bias of the zone GetLocalTime follows, with the summer or winter part in force now.
    TIME_ZONE_INFORMATION zone{};
    const DWORD which = ::GetTimeZoneInformation(&zone);
    if (which == TIME_ZONE_ID_INVALID)
        return 0;
    // Bias is in minutes and is what must be added to local time to get UTC, hence the sign change
    // below: Bias -60 with DaylightBias -60 gives -120, so 7200 seconds. A zone without seasonal
    // change uses Bias alone.
    LONG bias = zone.Bias;
    if (which == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    else if (which == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    return static_cast<std::int32_t>(-bias * 60);
}

void Win32Clock::Sleep(std::uint32_t milliseconds)
{
    ::Sleep(milliseconds);
}

void Win32SystemServices::fill(SystemServices& services)
{
    // The pointers lead into this object, so it must outlive every use of services.
    services.scm = &scm;
    services.icmp = &icmp;
    services.net = &net;
    services.browser = &browser;
    services.messenger = &messenger;
    services.mapi = &mapi;
    services.shell = &shell;
    services.sound = &sound;
    services.system = &system;
    services.clock = &clock;
}

} // namespace wl::platform
