// What the Win32 implementation itself promises beyond the conformance suite.

#include "platform/win32/Win32Services.h"
#include "platform/AnsiCodePage.h"
#include "support/WaitBound.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <lm.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wl::test {
namespace {

bool mapiInstalled()
{
    platform::AutomationError error;
    return platform::Win32Mapi().CreateSession(error) != nullptr;
}

TEST(Win32MapiTest, MissingSessionObjectIsError429)
{
    if (mapiInstalled())
        GTEST_SKIP() << "this computer has a MAPI session object";
    platform::Win32Mapi mapi;
    platform::AutomationError error{1, "stale"};
    EXPECT_EQ(mapi.CreateSession(error), nullptr);
    EXPECT_EQ(error.number, platform::VB_E_CANT_CREATE_OBJECT);
    EXPECT_EQ(error.description, "ActiveX component can't create object");
}

// A browse list that always says there is more: the browser takes the first answer and ends, having asked with
// the resume handle at zero. The fake stops saying so after a few calls, so that a browser that asked again
// ends too, with names twice.
TEST(Win32NetworkBrowserTest, MoreDataEndsTheBrowseWithWhatCame)
{
    std::vector<std::uint32_t> resumeHandles;
    platform::Win32NetworkBrowser browser([&](void*& buffer, std::uint32_t& entriesRead, std::uint32_t& resumeHandle) {
        resumeHandles.push_back(resumeHandle);
        static const wchar_t* const names[] = {L"SRV-A", L"SRV-B"};
        const DWORD textBytes = 16 * sizeof(wchar_t);
        void* block = nullptr;
        if (NetApiBufferAllocate(2 * (sizeof(SERVER_INFO_100) + textBytes), &block) != NERR_Success)
            return static_cast<std::uint32_t>(ERROR_NOT_ENOUGH_MEMORY);
        auto* servers = static_cast<SERVER_INFO_100*>(block);
        auto* texts = reinterpret_cast<wchar_t*>(servers + 2);
        for (int i = 0; i < 2; ++i) {
            servers[i].sv100_platform_id = PLATFORM_ID_NT;
            servers[i].sv100_name = texts + 16 * i;
            std::wcscpy(servers[i].sv100_name, names[i]);
        }
        buffer = block;
        entriesRead = 2;
        resumeHandle = 7;
        return static_cast<std::uint32_t>(resumeHandles.size() < 5 ? ERROR_MORE_DATA : NERR_Success);
    });
    EXPECT_EQ(browser.Computers(), (std::vector<std::string>{"SRV-A", "SRV-B"}));
    EXPECT_EQ(resumeHandles, std::vector<std::uint32_t>{0u});
}

// A program in a folder whose name the ANSI code page cannot hold ("\u0141\u00f3d\u017a" in Windows-1252) is
// found by the wide call, while its ANSI form names no folder.
TEST(Win32ShellTest, WideCallReachesAFolderAnsiCannotHold)
{
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"\u0141\u00f3d\u017a-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring tool(self);
    tool.resize(tool.find_last_of(L"\\/") + 1);
    tool += L"wardline_test_services.exe";
    const std::wstring program = folder + L"\\tool.exe";
    ASSERT_TRUE(CopyFileW(tool.c_str(), program.c_str(), TRUE)) << "error " << GetLastError();
    const std::u16string wide(reinterpret_cast<const char16_t*>(program.c_str()));

    platform::Win32Shell shell;
    EXPECT_GT(shell.ShellExecuteW(u"Open", wide, u"name", u"", SW_HIDE), 32);
    // The same path through ANSI has "?" in the folder's name.
    const std::string ansi = platform::ansi::fromUtf16(wide);
    ASSERT_NE(ansi.find('?'), std::string::npos);
    EXPECT_LE(shell.ShellExecuteA("Open", ansi, "name", "", SW_HIDE), 32);

    // The started program ends at once; its file can go when it has.
    for (int i = 0; i < WaitBoundMs / 100 && !DeleteFileW(program.c_str()); ++i)
        Sleep(100);
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
}

TEST(Win32SystemTest, ComputerNameAndVersionRecord)
{
    platform::Win32SystemInfo system;
    EXPECT_FALSE(system.GetComputerNameA().empty());
    platform::OsVersionInfo info;
    ASSERT_TRUE(system.GetVersionExA(148, info));
    EXPECT_EQ(info.platformId, 2u); // the NT family
    EXPECT_GE(info.majorVersion, 5u);
    EXPECT_FALSE(system.GetVersionExA(12, info));
}

TEST(Win32ClockTest, LocalTimeIsTodayAndMonotonicTimeMoves)
{
    platform::Win32Clock clock;
    const std::int64_t start = clock.monotonicMs();
    clock.Sleep(100);
    // The tick counts in steps of up to 16 ms.
    EXPECT_GE(clock.monotonicMs() - start, 80);
    // Somewhere between 2020 and 2100, in milliseconds since 1970.
    EXPECT_GT(clock.localNowMs(), 1577836800000LL);
    EXPECT_LT(clock.localNowMs(), 4102444800000LL);
}

// Beep hands the tone to the sound thread and returns while it sounds; a tone asked for meanwhile waits and
// sounds right after it, one more is dropped, and the end of the alarm drops the waiting one. The alarm asks for
// a 500 ms tone every 250 ms.
TEST(Win32SoundTest, AToneAskedForWhileOneSoundsFollowsItAndAThirdIsDropped)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> played;
    int releases = 0;
    int unreleased = 0;
    // Sounds until released, as the Win32 Beep sounds for its duration; at most the wait bound, so that a Beep
    // that waited for it ends, with a tone that was never released.
    const std::chrono::milliseconds bound(WaitBoundMs);
    platform::Win32Sound sound([&](std::uint32_t frequencyHz, std::uint32_t durationMs) {
        std::unique_lock lock(mutex);
        played.emplace_back(frequencyHz, durationMs);
        changed.notify_all();
        if (!changed.wait_for(lock, bound, [&] { return releases > 0; }))
            ++unreleased;
        --releases;
    });
    const auto tonesPlayed = [&] {
        const std::lock_guard lock(mutex);
        return played.size();
    };
    const auto tonesUnreleased = [&] {
        const std::lock_guard lock(mutex);
        return unreleased;
    };
    const auto waitFor = [&](auto done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, bound, done);
    };
    const auto release = [&] {
        {
            const std::lock_guard lock(mutex);
            ++releases;
        }
        changed.notify_all();
    };
    const auto waitUntilSilent = [&] {
        for (int i = 0; i < WaitBoundMs / 10 && sound.sounding(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };

    EXPECT_FALSE(sound.Beep(20, 500));
    EXPECT_FALSE(sound.Beep(32768, 500));
    EXPECT_FALSE(sound.sounding());

    EXPECT_TRUE(sound.Beep(1300, 500));
    ASSERT_TRUE(waitFor([&] { return played.size() == 1; })) << "the tone was never played";
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_TRUE(sound.Beep(1200, 100));
    // Nothing has released the first tone yet: a Beep that waited for it came back only at its bound.
    EXPECT_EQ(tonesUnreleased(), 0) << "Beep waited for the tone";
    EXPECT_TRUE(sound.sounding());
    EXPECT_EQ(tonesPlayed(), 1u);

    release();
    ASSERT_TRUE(waitFor([&] { return played.size() == 2; })) << "the waiting tone did not follow";
    release();
    waitUntilSilent();
    EXPECT_FALSE(sound.sounding());
    EXPECT_EQ(tonesPlayed(), 2u) << "the third tone was dropped";
    EXPECT_EQ(played[1], std::make_pair(1300u, 500u));

    // The end of the alarm: the waiting tone goes, the sounding one ends in its time.
    EXPECT_TRUE(sound.Beep(1200, 100));
    ASSERT_TRUE(waitFor([&] { return played.size() == 3; }));
    EXPECT_TRUE(sound.Beep(1300, 500));
    sound.CancelBeeps();
    release();
    waitUntilSilent();
    EXPECT_FALSE(sound.sounding());
    EXPECT_EQ(tonesPlayed(), 3u);
    EXPECT_EQ(played[2], std::make_pair(1200u, 100u));
}

// A sound object that goes while its tone sounds waits for the end of that tone.
TEST(Win32SoundTest, TheEndWaitsForTheToneThatSounds)
{
    std::atomic<bool> begun = false;
    std::atomic<bool> ended = false;
    {
        platform::Win32Sound sound([&](std::uint32_t, std::uint32_t durationMs) {
            begun = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
            ended = true;
        });
        EXPECT_TRUE(sound.Beep(1300, 200));
        for (int i = 0; i < WaitBoundMs && !begun; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(begun);
    }
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace wl::test
