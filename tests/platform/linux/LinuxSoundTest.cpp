#include "platform/linux/LinuxSound.h"
#include "platform/AnsiCodePage.h"
#include "platform/Win32Types.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace wl::platform {
namespace {

constexpr std::uint32_t LoopFlags = win32::SND_ASYNC | win32::SND_NODEFAULT | win32::SND_LOOP;

// Time stands still unless the test moves it.
class StillClock final : public IClock {
public:
    std::int64_t monotonicMs() override { return now; }
    std::int64_t localNowMs() override { return now; }
    std::int32_t utcOffsetSeconds() override { return 0; }
    void Sleep(std::uint32_t milliseconds) override { now += milliseconds; }
    std::int64_t now = 1000;
};

struct SoundFailure {
    const char* name;
    const char* fileName; // in a temporary folder; null for the empty name
    QByteArray content;   // written when not empty
    std::uint32_t error;

    friend void PrintTo(const SoundFailure& c, std::ostream* os) { *os << c.name; }
};

class LinuxSoundFailure : public testing::TestWithParam<SoundFailure> {};

TEST_P(LinuxSoundFailure, FailsWithTheLastErrorAndKeepsSilent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SoundFailure& c = GetParam();
    std::string name;
    if (c.fileName) {
        const QString path = dir.filePath(c.fileName);
        if (!c.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        name = path.toStdString() + '\0';
    }
    StillClock clock;
    LinuxSound sound(clock);
    const CallResult result = sound.PlaySoundA(name, LoopFlags);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.lastError, c.error);
    EXPECT_TRUE(sound.playing().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, LinuxSoundFailure,
                         testing::Values(SoundFailure{"Missing", "alarm.wav", {}, win32::ERROR_FILE_NOT_FOUND},
                                         SoundFailure{"Folder", ".", {}, win32::ERROR_FILE_NOT_FOUND},
                                         SoundFailure{"EmptyName", nullptr, {}, win32::ERROR_FILE_NOT_FOUND},
                                         SoundFailure{"NotAWave", "alarm.wav", "ID3\x03 not a wave file", 11}),
                         [](const testing::TestParamInfo<SoundFailure>& info) { return std::string(info.param.name); });

TEST(LinuxSound, AnsiPathReachesTheFileSystemInItsOwnEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8("sirène €.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    file.close();
    const std::string name = ansi::fromUtf16(path.toStdU16String());
    ASSERT_NE(name.find("\xE8"), std::string::npos);

    StillClock clock;
    LinuxSound sound(clock);
    EXPECT_TRUE(sound.PlaySoundA(name, LoopFlags).ok);
    EXPECT_EQ(sound.playing(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(sound.PlaySoundA(std::nullopt, 0).ok);
}

TEST(LinuxSound, StopSucceedsWhetherOrNotASoundPlays)
{
    StillClock clock;
    LinuxSound sound(clock);
    EXPECT_TRUE(sound.PlaySoundA(std::nullopt, 0).ok);
    EXPECT_TRUE(sound.PlaySoundA(std::nullopt, 0).ok);
    EXPECT_TRUE(sound.playing().isEmpty());
}

// The end timer on the still clock: the test fires it when the clock has reached its time.
class ManualEndTimer final : public LinuxSound::EndTimer {
public:
    explicit ManualEndTimer(StillClock& clock) : m_clock(clock) {}
    void arm(std::int64_t ms, std::function<void()> due) override
    {
        m_dueAt = m_clock.now + ms;
        m_due = std::move(due);
    }
    void disarm() override { m_dueAt.reset(); }
    // Fires the timer when it is due by now.
    void runDue()
    {
        if (m_dueAt && *m_dueAt <= m_clock.now) {
            m_dueAt.reset();
            m_due();
        }
    }
    std::optional<std::int64_t> dueAt() const { return m_dueAt; }

private:
    StillClock& m_clock;
    std::optional<std::int64_t> m_dueAt;
    std::function<void()> m_due;
};

struct TimedSound {
    StillClock clock;
    ManualEndTimer* timer = nullptr;
    std::unique_ptr<LinuxSound> sound;
    TimedSound()
    {
        auto t = std::make_unique<ManualEndTimer>(clock);
        timer = t.get();
        sound = std::make_unique<LinuxSound>(clock, std::move(t));
    }
    // Moves the clock to at, firing the end timer on the way when it falls due.
    void runTo(std::int64_t at)
    {
        while (timer->dueAt() && *timer->dueAt() <= at) {
            clock.now = *timer->dueAt();
            timer->runDue();
        }
        clock.now = at;
    }
};

// A tone starts and the call returns while it sounds, without moving time. One asked for meanwhile waits and
// starts as that one ends; one asked for while a tone waits is dropped.
TEST(LinuxSound, ToneAskedForWhileOneSoundsFollowsItAndAThirdIsDropped)
{
    TimedSound t;
    LinuxSound& sound = *t.sound;
    EXPECT_FALSE(sound.Beep(20, 500));
    EXPECT_EQ(sound.tonesStarted(), 0);
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(t.clock.now, 1000);
    EXPECT_EQ(sound.tonesStarted(), 1);
    t.runTo(1250);
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(sound.tonesStarted(), 1);
    t.runTo(1499);
    EXPECT_TRUE(sound.Beep(1200, 100));
    EXPECT_EQ(sound.tonesStarted(), 1);
    t.runTo(1500);
    EXPECT_EQ(sound.tonesStarted(), 2) << "the waiting tone starts as the first ends";
    t.runTo(2100);
    EXPECT_EQ(sound.tonesStarted(), 2) << "the third tone was dropped";
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(sound.tonesStarted(), 3);
}

// The alarm asks for a 500 ms tone every 250 ms. Whenever its ticks come, a little early or late, each tone starts
// as the one before ends: no gap, as with the blocking tone.
TEST(LinuxSound, AlarmTonesFollowEachOtherWithoutGaps)
{
    for (const std::int64_t jitter : {0, -1, -5, 3, 20}) {
        TimedSound t;
        std::vector<std::int64_t> starts;
        int started = 0;
        for (int tick = 0; tick < 80; ++tick) {
            // Ticks a little off their times, one way and the other, as a busy thread delivers them.
            const std::int64_t at = 1000 + tick * 250 + (tick % 2 ? jitter : -jitter);
            for (std::int64_t ms = t.clock.now; ms <= at; ++ms) {
                t.runTo(ms);
                if (t.sound->tonesStarted() != started) {
                    started = t.sound->tonesStarted();
                    starts.push_back(t.clock.now);
                }
            }
            ASSERT_TRUE(t.sound->Beep(1300, 500));
            if (t.sound->tonesStarted() != started) {
                started = t.sound->tonesStarted();
                starts.push_back(t.clock.now);
            }
        }
        ASSERT_GE(starts.size(), 35u) << "jitter " << jitter;
        for (std::size_t i = 1; i < starts.size(); ++i)
            ASSERT_EQ(starts[i] - starts[i - 1], 500) << "jitter " << jitter << ", tone " << i;
    }
}

// The end of the alarm drops the waiting tone and ends the sounding one at once.
TEST(LinuxSound, CancelDropsTheWaitingToneAndSilencesAtOnce)
{
    TimedSound t;
    LinuxSound& sound = *t.sound;
    EXPECT_TRUE(sound.Beep(1300, 500));
    t.runTo(1250);
    EXPECT_TRUE(sound.Beep(1300, 500));
    sound.CancelBeeps();
    EXPECT_FALSE(t.timer->dueAt());
    t.runTo(3000);
    EXPECT_EQ(sound.tonesStarted(), 1);
    // The next alarm starts at once.
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(sound.tonesStarted(), 2);
    sound.CancelBeeps();
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(sound.tonesStarted(), 3) << "a cancelled tone sounds no more";
}

// A thread busy past a tone's end: the waiting tone starts at the next call, and that call's tone waits.
TEST(LinuxSound, EndNoticedLateStartsTheWaitingToneFirst)
{
    TimedSound t;
    LinuxSound& sound = *t.sound;
    EXPECT_TRUE(sound.Beep(1300, 500));
    t.clock.now = 1250;
    EXPECT_TRUE(sound.Beep(1300, 500));
    t.clock.now = 1700; // the end timer did not get its turn
    EXPECT_TRUE(sound.Beep(1200, 100));
    EXPECT_EQ(sound.tonesStarted(), 2);
    t.runTo(2200);
    EXPECT_EQ(sound.tonesStarted(), 3);
}

} // namespace
} // namespace wl::platform
