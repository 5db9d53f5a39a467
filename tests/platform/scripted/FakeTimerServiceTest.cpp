/*
 * Checks how fake timers tick on a fake clock, with no real waiting. Timers log their name and the
 * time of each tick, a test moves time on, and the log is compared. Timers, clock, sound and
 * events share one TestPlatform, so a sleep or tone inside a handler shifts later ticks.
 */
#include "platform/ui/WindowTimer.h"
#include "platform/scripted/TestPlatform.h"

#include <gtest/gtest.h>

namespace wl::platform {
namespace {

class FakeTimerServiceTest : public testing::Test {
protected:
    // A timer that records the monotonic time of each tick under its name.
    std::unique_ptr<WindowTimer> recorder(const std::string& name, int interval, std::function<void()> more = {})
    {
        // The tick is logged before more runs, so ticks that more sets off come after it. The
        // callback holds this: the timer must not outlive the fixture.
        auto timer = std::make_unique<WindowTimer>(nullptr, [this, name, more] {
            m_ticks.push_back(name + "@" + std::to_string(m_tp.clock().monotonicMs()));
            if (more)
                more();
        });
        timer->setInterval(interval);
        timer->setEnabled(true);
        return timer;
    }

    TestPlatform m_tp;
    std::vector<std::string> m_ticks;
};

using Ticks = std::vector<std::string>;

TEST_F(FakeTimerServiceTest, FiresEachIntervalAndStopsTheClockAtTheEnd)
{
    auto timer = recorder("A", 1000);
    // Three full intervals fit; the clock still runs on to 3500, and the next tick is due at 3000
    // + 1000 = 4000.
    m_tp.timers().runFor(3500);
    EXPECT_EQ(m_ticks, (Ticks{"A@1000", "A@2000", "A@3000"}));
    EXPECT_EQ(m_tp.clock().monotonicMs(), 3500);
    EXPECT_EQ(m_tp.timers().dueAt(timer.get()), 4000);

    // Zero interval or disabled: never fires.
    timer->setInterval(0);
    auto off = recorder("B", 100);
    off->setEnabled(false);
    m_tp.timers().runFor(5000);
    EXPECT_EQ(m_ticks.size(), 3u);
    EXPECT_TRUE(m_tp.timers().enabledTimers().empty());
}

TEST_F(FakeTimerServiceTest, TwoTimersRunInDueOrderAndTiesInOrderOfAppearance)
{
    auto a = recorder("A", 300);
    auto b = recorder("B", 200);
    m_tp.timers().runFor(600);
    // Both are due at 600; A was created first, so it ticks first.
    EXPECT_EQ(m_ticks, (Ticks{"B@200", "A@300", "B@400", "A@600", "B@600"}));
    EXPECT_EQ(m_tp.timers().enabledTimers(), (std::vector<WindowTimer*>{a.get(), b.get()}));
}

TEST_F(FakeTimerServiceTest, SettingTheTimerAgainRestartsItsCountdown)
{
    auto timer = recorder("A", 1000);
    m_tp.timers().runFor(600);
    // Enabling a running timer counts anew from 600, hence 1600. Below, setInterval does the same
    // from 2100, hence 2400.
    timer->setEnabled(true);
    m_tp.timers().runFor(1500);
    EXPECT_EQ(m_ticks, (Ticks{"A@1600"}));
    timer->setInterval(300);
    m_tp.timers().runFor(300);
    EXPECT_EQ(m_ticks, (Ticks{"A@1600", "A@2400"}));
}

TEST_F(FakeTimerServiceTest, SleepFiresNothingAndTicksMissedMeanwhileComeAsOne)
{
    // A 500 ms tone every 250 ms: each tick finds the next one already due.
    auto beeper = recorder("beep", 250, [this] { m_tp.sound().Beep(1300, 500); });
    m_tp.clock().Sleep(1000);
    EXPECT_TRUE(m_ticks.empty());
    m_tp.timers().runFor(1000);
    // Due at 250 but the clock stands at 1000 already; then every tone's end.
    EXPECT_EQ(m_ticks, (Ticks{"beep@1000", "beep@1500", "beep@2000"}));
    // The tick at 2000, the very end of the run, still fires, and its tone carries the clock to
    // 2500.
    EXPECT_EQ(m_tp.clock().monotonicMs(), 2500);
    EXPECT_EQ(m_tp.clock().sleeps(), (std::vector<std::uint32_t>{1000}));
}

TEST_F(FakeTimerServiceTest, HandlerThatLetsEventsRunMeetsItsOwnTimerAgain)
{
    int depth = 0;
    int deepest = 0;
    auto timer = recorder("A", 100, [&] {
        deepest = std::max(deepest, ++depth);
        if (depth == 1) {
            // The sleep moves the clock to 250, past the due time of 200, so DoEvents enters this
            // handler again. The depth check stops the inner call from nesting further.
            m_tp.clock().Sleep(150);
            m_tp.events().DoEvents();
        }
        --depth;
    });
    m_tp.timers().runFor(100);
    EXPECT_EQ(m_ticks, (Ticks{"A@100", "A@250"}));
    EXPECT_EQ(deepest, 2);
}

TEST_F(FakeTimerServiceTest, HandlerCanStopOrDeleteTimers)
{
    std::unique_ptr<WindowTimer> victim;
    std::unique_ptr<WindowTimer> self;
    // Both are due at 100. This one, created first, deletes victim before its turn, so victim
    // never ticks.
    self = recorder("self", 100, [&] {
        self->setEnabled(false);
        victim.reset();
    });
    victim = recorder("victim", 100);
    m_tp.timers().runFor(1000);
    EXPECT_EQ(m_ticks, (Ticks{"self@100"}));
    EXPECT_TRUE(m_tp.timers().enabledTimers().empty());
}

TEST_F(FakeTimerServiceTest, RunDueTimersFiresWhatIsDueOnceWithoutMovingTheClock)
{
    auto a = recorder("A", 100);
    auto b = recorder("B", 400);
    m_tp.timers().runDueTimers();
    EXPECT_TRUE(m_ticks.empty());
    m_tp.clock().advance(450);
    // A missed 100, 200, 300 and 400 yet ticks once; the second call finds nothing due.
    m_tp.timers().runDueTimers();
    m_tp.timers().runDueTimers();
    EXPECT_EQ(m_ticks, (Ticks{"A@450", "B@450"}));
    EXPECT_EQ(m_tp.clock().monotonicMs(), 450);
}

} // namespace
} // namespace wl::platform
