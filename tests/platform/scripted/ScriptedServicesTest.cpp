/*
 * Pins how the scripted services behave, so that program tests built on them can rely on it. The
 * services follow one pattern: a test sets or queues answers, makes the call the program would
 * make, then reads back what was recorded. Sound and timers take their time from a FakeClock, so
 * nothing here waits for real time. The last test checks that TestPlatform publishes these objects
 * through the global platform() while it lives and withdraws them when it is destroyed.
 */
#include "platform/ui/WindowTimer.h"
#include "platform/Win32Types.h"
#include "platform/scripted/TestPlatform.h"

#include <QDateTime>
#include <QTimer>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

// Sleep() and advance() both move the clock, but only Sleep() is recorded.
TEST(FakeClock, StartsOnTheGivenLocalTimeAndMovesOnlyWhenTold)
{
    const std::int64_t start = QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    FakeClock clock;
    EXPECT_EQ(clock.localNowMs(), start);
    EXPECT_EQ(clock.monotonicMs(), 0);
    EXPECT_EQ(FakeClock::localMs(2026, 12, 18, 9), start);

    clock.Sleep(1000);
    clock.advance(500);
    clock.Sleep(5000);
    // 1000 slept + 500 advanced + 5000 slept = 6500; the 500 is missing from sleeps() because the
    // test moved the clock, not the program.
    EXPECT_EQ(clock.monotonicMs(), 6500);
    EXPECT_EQ(clock.localNowMs(), start + 6500);
    EXPECT_EQ(clock.sleeps(), (std::vector<std::uint32_t>{1000, 5000}));

    // The last second of a leap day catches date arithmetic that drops 29 February or the minute
    // and second arguments.
    FakeClock leapDay(FakeClock::localMs(2028, 2, 29, 23, 59, 59));
    EXPECT_EQ(leapDay.localNowMs(), QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch());
}

// A queued result answers one call; with the queue empty, playing succeeds. Failed calls are
// recorded too, hence four plays at the end of the sound part.
TEST(RecordingSound, PlaysFromTheScriptAndBeepsOnTheFakeClock)
{
    FakeClock clock;
    RecordingSound sound(&clock);
    const std::uint32_t loop = win32::SND_ASYNC | win32::SND_NODEFAULT | win32::SND_LOOP;

    // The name carries an explicit trailing NUL, as a fixed buffer would; playing() gives it back
    // without the NUL.
    EXPECT_TRUE(sound.PlaySoundA(std::string("C:\\alarm.wav") + '\0', loop).ok);
    EXPECT_EQ(sound.playing(), "C:\\alarm.wav");
    sound.queuePlayResult({false, win32::ERROR_FILE_NOT_FOUND});
    const CallResult failed = sound.PlaySoundA(std::string("missing.wav"), loop);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.lastError, win32::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(sound.playing(), "C:\\alarm.wav"); // a failed start replaces nothing

    // A null name asks to stop the sound. When that call fails the old sound must go on playing,
    // and only the second, successful stop clears playing().
    sound.queuePlayResult({false, 263});
    EXPECT_EQ(sound.PlaySoundA(std::nullopt, 0).lastError, 263u);
    EXPECT_TRUE(sound.playing().has_value());
    EXPECT_TRUE(sound.PlaySoundA(std::nullopt, 0).ok);
    EXPECT_FALSE(sound.playing().has_value());
    EXPECT_EQ(sound.plays().size(), 4u);

    EXPECT_TRUE(sound.Beep(1300, 500));
    EXPECT_TRUE(sound.Beep(1200, 100));
    ASSERT_EQ(sound.tones().size(), 2u);
    // A beep takes up its own duration on the clock: the first runs from 0 to 500, so the second
    // starts at 500 and ends at 600. This time is not entered as a Sleep().
    EXPECT_EQ(sound.tones()[1].startMs, 500);
    EXPECT_EQ(clock.monotonicMs(), 600);
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST(RecordingShell, RecordsTheCallAndAnswersFromTheScript)
{
    RecordingShell shell;
    shell.queueResult(win32::SE_ERR_FNF);
    EXPECT_EQ(shell.ShellExecuteA("Open", "C:\\Programs\\my tool.exe", "", "", 1), win32::SE_ERR_FNF);
    // The queue held one result, so this second call gets the default answer, 42, which
    // ShellExecute's convention counts as success because it is above 32.
    EXPECT_EQ(shell.ShellExecuteA("Open", "jobs.log", "", "", 1), 42);
    ASSERT_EQ(shell.calls().size(), 2u);
    EXPECT_EQ(shell.calls()[0].file, "C:\\Programs\\my tool.exe");
    EXPECT_EQ(shell.calls()[0].showCommand, 1);
}

TEST(ScriptedTray, AddsOnceRemovesAndDeliversNotifications)
{
    ScriptedTray tray;
    // Without a callback there is nobody to deliver to, and send() says so by returning false.
    EXPECT_FALSE(tray.send(tray::WM_LBUTTONDBLCLK));
    std::vector<int> received;
    tray.setCallback([&received](int code) { received.push_back(code); });

    TrayIconData data;
    data.tip = " Wardline ";
    EXPECT_TRUE(tray.Shell_NotifyIconA(tray::NIM_ADD, data));
    EXPECT_FALSE(tray.Shell_NotifyIconA(tray::NIM_ADD, data));
    EXPECT_TRUE(tray.visible());
    EXPECT_EQ(tray.tip(), " Wardline ");
    EXPECT_TRUE(tray.Shell_NotifyIconA(tray::NIM_DELETE, data));
    EXPECT_FALSE(tray.visible());
    EXPECT_FALSE(tray.Shell_NotifyIconA(tray::NIM_DELETE, data));
    // Refused calls are recorded as well: two adds and two deletes, of which one each succeeded.
    EXPECT_EQ(tray.calls().size(), 4u);

    // Delivery depends on the callback alone; the icon has already been deleted here.
    EXPECT_TRUE(tray.send(tray::WM_RBUTTONUP));
    EXPECT_EQ(received, (std::vector<int>{tray::WM_RBUTTONUP}));
}

TEST(ScriptedTray, TrayHostComesAndGoes)
{
    ScriptedTray tray;
    std::vector<bool> told;
    tray.setHostCallback([&told](bool available) { told.push_back(available); });
    TrayIconData data;
    ASSERT_TRUE(tray.hostAvailable());
    ASSERT_TRUE(tray.Shell_NotifyIconA(tray::NIM_ADD, data));

    tray.setHostAvailable(false);
    EXPECT_FALSE(tray.hostAvailable());
    EXPECT_FALSE(tray.visible()) << "the icon goes with its host";
    EXPECT_FALSE(tray.Shell_NotifyIconA(tray::NIM_ADD, data));
    // Repeating the current state is no change, so the callback hears only one false and then one
    // true.
    tray.setHostAvailable(false);
    tray.setHostAvailable(true);
    // The icon does not come back with the host. The program has to add it again, and that
    // succeeds because losing the host marked it as hidden.
    EXPECT_TRUE(tray.Shell_NotifyIconA(tray::NIM_ADD, data));
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << "only changes are told";
}

TEST(ScriptedSystem, ComputerPlatformAndInstanceAreSet)
{
    ScriptedSystemInfo system;
    system.setComputerName("ADMINPC");
    system.setPlatformId(win32::VER_PLATFORM_WIN32_WINDOWS);
    OsVersionInfo info;
    // A size other than the expected one is refused, as the real call refuses a record it does not
    // know.
    EXPECT_FALSE(system.GetVersionExA(156, info));
    ASSERT_TRUE(system.GetVersionExA(win32::OSVERSIONINFO_SIZE, info));
    EXPECT_EQ(info.platformId, win32::VER_PLATFORM_WIN32_WINDOWS);
    EXPECT_EQ(system.GetComputerNameA(), "ADMINPC");

    ScriptedSingleInstance instance;
    EXPECT_FALSE(instance.PrevInstance());
    EXPECT_FALSE(instance.requestActivation());
    int activated = 0;
    instance.setActivationHandler([&activated] { ++activated; });
    EXPECT_TRUE(instance.requestActivation());
    EXPECT_EQ(activated, 1);
    instance.setPrevInstance(true);
    // Sending a request to the earlier copy only raises a counter; it does not run this copy's own
    // handler, so activated stays at 1.
    instance.ActivatePrevInstance();
    EXPECT_TRUE(instance.PrevInstance());
    EXPECT_EQ(instance.activationsSent(), 1);
}

TEST(ScriptedEventPump, RunsTimersThenTheHookThenOneQueuedActionPerCall)
{
    TestPlatform tp;
    std::vector<std::string> order;
    // Declared after tp, so the timer is destroyed while the platform is still installed.
    WindowTimer timer(nullptr, [&order] { order.push_back("tick"); });
    timer.setInterval(100);
    timer.setEnabled(true);
    tp.events().setHook([&order](int call) { order.push_back("hook" + std::to_string(call)); });
    tp.events().queueAction([&order] { order.push_back("click"); });
    tp.events().queueAction([&order] { order.push_back("second click"); });
    bool posted = false;
    QTimer::singleShot(0, [&posted] { posted = true; });

    tp.events().DoEvents(); // nothing due yet
    // Advancing the clock runs no timer by itself; the tick waits for the next DoEvents().
    tp.clock().advance(100);
    tp.events().DoEvents();
    // The first call finds no timer due and gives hook1, click. The second has the 100 ms timer
    // due and gives tick, hook2, second click: one queued action for each call.
    EXPECT_EQ(order, (std::vector<std::string>{"hook1", "click", "tick", "hook2", "second click"}));
    EXPECT_EQ(tp.events().calls(), 2);
    EXPECT_EQ(tp.events().pendingActions(), 0u);
    // DoEvents() also runs Qt's own event queue, otherwise the zero-delay timer would never have
    // fired.
    EXPECT_TRUE(posted);
}

class FixedComputer final : public ISystemInfo {
public:
    std::string GetComputerNameA() override { return "SIMULATED"; }
    bool GetVersionExA(std::uint32_t, OsVersionInfo&) override { return false; }
};

TEST(TestPlatform, InstallsItsServicesAndTheGivenOnesForItsLifetime)
{
    ASSERT_FALSE(platformInstalled());
    {
        TestPlatform tp;
        ASSERT_TRUE(platformInstalled());
        EXPECT_EQ(platform().ui.msg, &tp.msg());
        EXPECT_EQ(platform().sys.clock, &tp.clock());
        // The service manager stays null until a test supplies one through setSystem().
        EXPECT_EQ(platform().sys.scm, nullptr);

        FixedComputer computer;
        // Only the system field is filled in; the null fields must leave the services already
        // installed in place.
        SystemServices network;
        network.system = &computer;
        tp.setSystem(network);
        EXPECT_EQ(platform().sys.system->GetComputerNameA(), "SIMULATED");
        EXPECT_EQ(platform().sys.shell, &tp.shell());
        EXPECT_EQ(platform().ui.timers, &tp.timers());
    }
    EXPECT_FALSE(platformInstalled());
}

} // namespace
} // namespace wl::platform
