#include "platform/Win32Types.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/SystemClock.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wl::platform {
namespace {

TEST(LinuxSystemInfo, ComputerNameIsTheHostNameInCapitals)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string expected(host);
    for (char& c : expected)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    LinuxSystemInfo system;
    EXPECT_EQ(system.GetComputerNameA(), expected.substr(0, 127));
    EXPECT_FALSE(system.GetComputerNameA().empty());
}

TEST(LinuxSystemInfo, VersionIsNtFamilyForThePublishedRecordSizeOnly)
{
    LinuxSystemInfo system;
    OsVersionInfo info;
    ASSERT_TRUE(system.GetVersionExA(win32::OSVERSIONINFO_SIZE, info));
    EXPECT_EQ(info.platformId, win32::VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.majorVersion, 5u);
    EXPECT_EQ(info.minorVersion, 1u);

    OsVersionInfo untouched;
    EXPECT_FALSE(system.GetVersionExA(156, untouched));
    EXPECT_EQ(untouched.platformId, 0u);
}

TEST(SystemClock, LocalTimeIsTheWallClockWithoutZone)
{
    SystemClock clock;
    // Qt's local time is read between two of the clock's, however long a busy machine keeps the test
    // between them; a zone counted twice or not at all is a quarter of an hour off at least.
    const std::int64_t before = clock.localNowMs();
    const QDateTime now = QDateTime::currentDateTime();
    const std::int64_t after = clock.localNowMs();
    const std::int64_t expected = now.toMSecsSinceEpoch() + std::int64_t{now.offsetFromUtc()} * 1000;
    EXPECT_GE(expected, before);
    EXPECT_LE(expected, after);
}

TEST(SystemClock, SleepBlocksAtLeastItsDuration)
{
    SystemClock clock;
    const std::int64_t before = clock.monotonicMs();
    clock.Sleep(20);
    EXPECT_GE(clock.monotonicMs() - before, 20);
}

} // namespace
} // namespace wl::platform
