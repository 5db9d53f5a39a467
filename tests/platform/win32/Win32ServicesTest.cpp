// What the Win32 implementation itself promises beyond the conformance suite.

#include "platform/win32/Win32Services.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace wl::test
