#include "platform/linux/LinuxSound.h"
#include "platform/AnsiCodePage.h"
#include "platform/Win32Types.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// A tone starts and the call returns while it sounds, without moving time; one asked for meanwhile is dropped,
// the next after its end sounds. The alarm asks for a 500 ms tone every 250 ms.
TEST(LinuxSound, ToneSoundsOnItsOwnAndDropsTonesAskedForMeanwhile)
{
    StillClock clock;
    LinuxSound sound(clock);
    EXPECT_FALSE(sound.Beep(20, 500));
    EXPECT_EQ(sound.tonesStarted(), 0);
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(clock.now, 1000);
    EXPECT_EQ(sound.tonesStarted(), 1);
    clock.now += 250;
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(sound.tonesStarted(), 1);
    clock.now += 249;
    EXPECT_TRUE(sound.Beep(1200, 100));
    EXPECT_EQ(sound.tonesStarted(), 1);
    clock.now += 1;
    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_EQ(sound.tonesStarted(), 2);
}

} // namespace
} // namespace wl::platform
