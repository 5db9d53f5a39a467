// The failure actions of the main window: alarm, sound, restart, program start, and the alarm reset.

#include "AlertsFixture.h"

#include "alerts/Form4.h"

#include <functional>

namespace wl::testing {
namespace {

using platform::CallResult;

// Adds nothing to AlertsFixture; it gives the plain tests their suite name and the three
// parameterised fixtures below a common base.
class ActionsTest : public AlertsFixture {};

NetworkDescription networkWithLockedServer()
{
    NetworkDescription n = smallNetwork();
    ComputerDescription locked = computer("SRV-LOCKED", {service("Spooler", win32::SERVICE_STOPPED)});
    // The computer is reachable but turns down a caller without a session, which gives the restart
    // test its error 5.
    locked.requiresSession = true;
    n.computers.push_back(locked);
    return n;
}

// ---- Restart ------------------------------------------------------------------------------------------

struct RestartFailure {
    // Becomes the end of the test's name through the lambda of the instantiation, so it must be
    // unique there and hold letters, digits or underscores, without blanks.
    const char* name;
    const char* computer;
    const char* service;
    // The error number expected at the end of the log line.
    std::uint32_t code;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be shown as raw bytes.
void PrintTo(const RestartFailure& c, std::ostream* os)
{
    *os << c.name;
}

class RestartFailureTest : public ActionsTest, public ::testing::WithParamInterface<RestartFailure> {};

// The cases fail at different steps of the restart but must leave the same traces: one line in the
// log, the result and the last error, then a tone, with no pump and no sleep.
TEST_P(RestartFailureTest, WritesOneErrorLineWithoutWaitingAndClosesEverything)
{
    const RestartFailure& c = GetParam();
    setNetwork(networkWithLockedServer());
    Form1& main = start();
    globals().check.lasterror = "before";
    // Counted after start(), so that sleeps and pumps of the program's start do not enter the
    // comparison.
    const std::size_t sleepsBefore = tp().clock().sleeps().size();
    const int pumpsBefore = tp().events().calls();

    main.subrestart(c.computer, c.service);

    // For Spooler and 1722 this gives "Attemp to restart service: Spooler returned error :1722".
    // Spelling and blanks are compared as they stand, and the success line places its colon
    // differently.
    const QString line = QString("Attemp to restart service: %1 returned error :%2").arg(c.service).arg(c.code);
    EXPECT_EQ(newLogLines(), QStringList{line});
    EXPECT_EQ(globals().results.restartresult, line);
    EXPECT_EQ(globals().check.lasterror, line);
    EXPECT_EQ(tp().clock().sleeps().size(), sleepsBefore) << "no five-second wait after a failed step";
    EXPECT_EQ(tp().events().calls(), pumpsBefore);
    // A step that fails after the service manager was opened must still give that handle back.
    EXPECT_EQ(sim().openHandleCount(), 0u);
    // Stops the test here when no tone was made, since back() of an empty list is undefined.
    ASSERT_FALSE(tp().sound().tones().empty());
    EXPECT_EQ(tp().sound().tones().back().frequencyHz, 1200u);
    EXPECT_EQ(tp().sound().tones().back().durationMs, 500u);
}

INSTANTIATE_TEST_SUITE_P(Steps, RestartFailureTest,
                         ::testing::Values(RestartFailure{"ManagerUnavailable", "SRV-DOWN", "Spooler", 1722},
                                           RestartFailure{"ManagerRefusesAccess", "SRV-LOCKED", "Spooler", 5},
                                           RestartFailure{"NoSuchService", "SRV-FILE01", "Gone", 1060},
                                           RestartFailure{"AlreadyRunning", "SRV-FILE01", "RPCSS", 1056}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, RestartStartsTheServiceLetsMessagesRunOnceThenBlocksFiveSeconds)
{
    Form1& main = start();
    globals().check.lasterror = "before";
    const std::size_t sleepsBefore = tp().clock().sleeps().size();
    const int pumpsBefore = tp().events().calls();
    std::uint32_t stateDuringPump = 0;
    std::size_t sleepsAtPump = 0;
    // The hook runs inside subrestart(), while it lets messages through, and notes the service
    // state and the number of sleeps at that moment. The order start, pump, wait can't be told
    // from the end state alone.
    tp().events().setHook([&](int) {
        auto* srv = sim().network().findComputer("SRV-FILE01");
        stateDuringPump = sim().network().service(*srv, *platform::SimulatedNetwork::findService(*srv, "Dfs")).state;
        sleepsAtPump = tp().clock().sleeps().size();
    });

    main.subrestart("SRV-FILE01", "Dfs");

    EXPECT_EQ(tp().events().calls(), pumpsBefore + 1);
    EXPECT_EQ(stateDuringPump, win32::SERVICE_START_PENDING) << "started once, before the pump";
    EXPECT_EQ(sleepsAtPump, sleepsBefore) << "the wait follows the pump";
    const std::vector<std::uint32_t>& sleeps = tp().clock().sleeps();
    // Exactly one sleep is added, and its length is checked next; several shorter waits adding up
    // to 5000 would fail.
    ASSERT_EQ(sleeps.size(), sleepsBefore + 1);
    EXPECT_EQ(sleeps.back(), 5000u);
    const QString line = "Attemp to restart service : Dfs Successfull";
    EXPECT_EQ(newLogLines(), QStringList{line});
    EXPECT_EQ(globals().results.restartresult, line);
    // A success leaves the last error alone: the marker set above is neither replaced nor cleared.
    EXPECT_EQ(globals().check.lasterror, "before");
    EXPECT_EQ(sim().openHandleCount(), 0u);
    // No poll: the action leaves the service as the start left it, which has settled by now.
    auto* srv = sim().network().findComputer("SRV-FILE01");
    EXPECT_EQ(sim().network().service(*srv, *platform::SimulatedNetwork::findService(*srv, "Dfs")).state,
              win32::SERVICE_RUNNING);
}

// ---- Start program ------------------------------------------------------------------------------------

struct StartCase {
    const char* name;
    int shellResult;
    // The blanks around the words differ from case to case and are part of the expected text.
    const char* line; // after the path
    // Picks the opening words of the line and tells whether the last error must change.
    bool failed;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartProgramTest : public ActionsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartProgramTest, OpensThePathAsOneArgumentAndWordsTheShellResult)
{
    const StartCase& c = GetParam();
    Form1& main = start();
    globals().check.lasterror = "before";
    // Queued before the call, as the simulated shell hands it out as the result of the next
    // program start.
    tp().shell().queueResult(c.shellResult);
    const std::size_t callsBefore = tp().shell().calls().size();
    // The blanks in the folder and file names would show a path that is split or quoted: the whole
    // text must arrive as the file, with the parameters left empty.
    const QString path = "C:\\Program Files\\Tools\\page operator.exe";

    main.substartprogram(path);

    ASSERT_EQ(tp().shell().calls().size(), callsBefore + 1);
    const auto& call = tp().shell().calls().back();
    EXPECT_EQ(call.verb, "Open");
    EXPECT_EQ(call.file, path.toStdString());
    EXPECT_EQ(call.parameters, "");
    EXPECT_EQ(call.directory, "");
    EXPECT_EQ(call.showCommand, 1);
    // Result 2 gives the opening "Error starting program: ", the path and "  File not found! ";
    // result 42 gives "Program started: " and the path with nothing after it.
    const QString line = (c.failed ? "Error starting program: " : "Program started: ") + path + c.line;
    EXPECT_EQ(newLogLines(), QStringList{line});
    EXPECT_EQ(globals().results.startprogramresult, line);
    EXPECT_EQ(globals().check.lasterror, c.failed ? line : QString("before"));
}

// 32 and 33 stand on either side of the limit: ShellExecute reports success by a value greater
// than 32. Result 0 adds a single blank and no words.
INSTANTIATE_TEST_SUITE_P(ShellCodes, StartProgramTest,
                         ::testing::Values(StartCase{"OutOfResources", 0, " ", true},
                                           StartCase{"CorruptExe", 11, "  Currupt EXE File! ", true},
                                           StartCase{"FileNotFound", 2, "  File not found! ", true},
                                           StartCase{"AccessDenied", 5, " Access denied !  ", true},
                                           StartCase{"DllNotFound", 32, "  DLL not found!  ", true},
                                           StartCase{"Started", 42, "", false},
                                           StartCase{"JustAboveTheLimit", 33, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Alarm and sound ----------------------------------------------------------------------------------

TEST_F(ActionsTest, AlertTwiceKeepsTheBeeperInStepAndLogsTwice)
{
    Form1& main = start();
    ASSERT_FALSE(main.Timer6->Enabled()) << "the program starts silent";

    main.subalert();
    // Moves the clock on between the two alerts; with both at the same moment, a timer started
    // afresh would have the same due time and the check below would prove nothing.
    tp().timers().runFor(100);
    const auto due = tp().timers().dueAt(main.Timer6);
    main.subalert();

    EXPECT_TRUE(main.Timer6->Enabled());
    EXPECT_EQ(tp().timers().dueAt(main.Timer6), due) << "a second alert does not push the next tone back";
    EXPECT_EQ(newLogLines(), (QStringList{"Alert activated", "Alert activated"}));
    EXPECT_EQ(globals().results.alertresult, "Alert activated");

    const std::size_t tonesBefore = tp().sound().tones().size();
    // Takes the clock from 100 to 250 after the first alert. One tone, no more and no fewer, must
    // fall into this stretch.
    tp().timers().runFor(150);
    ASSERT_EQ(tp().sound().tones().size(), tonesBefore + 1);
    EXPECT_EQ(tp().sound().tones().back().frequencyHz, 1300u);
    EXPECT_EQ(tp().sound().tones().back().durationMs, 500u);
}

TEST_F(ActionsTest, PlaySoundLoopsAndALaterSoundReplacesIt)
{
    Form1& main = start();

    main.playwav("C:\\Sounds\\alarm one.wav");
    main.playwav("C:\\Sounds\\siren.wav");

    const auto& plays = tp().sound().plays();
    ASSERT_GE(plays.size(), 2u);
    // The entry before the last is the first sound, so no stop call, which is recorded as a play
    // without a name, comes between the two.
    EXPECT_EQ(plays[plays.size() - 2].name, std::optional<std::string>("C:\\Sounds\\alarm one.wav"));
    EXPECT_EQ(plays.back().flags, 11u);
    EXPECT_EQ(tp().sound().playing(), std::optional<std::string>("C:\\Sounds\\siren.wav"));
    EXPECT_EQ(newLogLines(), (QStringList{"Play Sound C:\\Sounds\\alarm one.wav successfully",
                                          "Play Sound C:\\Sounds\\siren.wav successfully"}));
    EXPECT_EQ(globals().results.playsoundresult, "Play Sound C:\\Sounds\\siren.wav successfully");
}

TEST_F(ActionsTest, PlaySoundThatFailsIsReportedWithTheCallsOwnCode)
{
    Form1& main = start();
    // The next play call fails with code 2, and that number must turn up in the line.
    tp().sound().queuePlayResult(CallResult{false, 2});

    main.playwav("C:\\Sounds\\missing.wav");

    const QString line = "Play Sound error: 2  C:\\Sounds\\missing.wav";
    EXPECT_EQ(newLogLines(), QStringList{line});
    EXPECT_EQ(globals().results.playsoundresult, line);
    EXPECT_EQ(tp().sound().playing(), std::nullopt);
}

struct ResetControl {
    const char* name;
    // A function rather than a form, because the parameters are made before a fixture exists; the
    // form is fetched when the test presses the control.
    std::function<void()> press;
};

void PrintTo(const ResetControl& c, std::ostream* os)
{
    *os << c.name;
}

class AlarmResetTest : public ActionsTest, public ::testing::WithParamInterface<ResetControl> {};

TEST_P(AlarmResetTest, StopsBeeperAndSound)
{
    Form1& main = start();
    main.subalert();
    main.playwav("C:\\Sounds\\siren.wav");
    // Read after the alarm has begun, so that the one cancel expected below is that of the reset.
    const int cancels = tp().sound().beepsCancelled();

    GetParam().press();

    EXPECT_FALSE(main.Timer6->Enabled());
    EXPECT_EQ(tp().sound().beepsCancelled(), cancels + 1) << "a tone of the alarm waits or sounds on";
    EXPECT_EQ(tp().sound().playing(), std::nullopt);
    ASSERT_FALSE(tp().sound().plays().empty());
    // Stopping goes through the same play call as a sound, with no name and flags 0.
    EXPECT_EQ(tp().sound().plays().back().name, std::nullopt);
    EXPECT_EQ(tp().sound().plays().back().flags, 0u);
}

TEST_P(AlarmResetTest, FailedStopIsShownAndTheBeeperStaysOff)
{
    Form1& main = start();
    main.subalert();
    // Queued after subalert() and with no playwav() in this test, so that the stop made by the
    // reset is the play call that takes this failure.
    tp().sound().queuePlayResult(CallResult{false, 263});
    // The box has to be announced with its text and its answer before the press that brings it up.
    tp().msg().expect("Error: can not stop playing sound!  263", platform::mb::OK);

    GetParam().press();

    // The failed stop of the sound must not keep the beeper running.
    EXPECT_FALSE(main.Timer6->Enabled());
    ASSERT_FALSE(tp().msg().boxes().empty());
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Critical);
    EXPECT_EQ(tp().msg().boxes().back().title, "Wardline");
}

// The three controls run through both tests above, six cases in all, so a reset from the main
// window, the tray or the popup has to behave alike.
INSTANTIATE_TEST_SUITE_P(Controls, AlarmResetTest,
                         ::testing::Values(ResetControl{"ResetAlertButton", [] { Form1::get().Command12_Click(); }},
                                           ResetControl{"TrayResetAlert",
                                                        [] { Form1::get().traymnuresetalert_Click(); }},
                                           ResetControl{"PopupResetSignal", [] { Form4::get().Command3_Click(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopping when neither beeper nor sound runs counts as no error, so no message box may appear.
TEST_F(ActionsTest, ResetWithNothingRunningShowsNothing)
{
    Form1& main = start();
    main.Command12_Click();
    EXPECT_FALSE(main.Timer6->Enabled());
    EXPECT_TRUE(tp().msg().boxes().empty());
}

// ---- Job log that cannot be written ---------------------------------------------------------------------

TEST_F(ActionsTest, ActionsRunAndKeepTheirResultsWhenTheJobLogIsGone)
{
    Form1& main = start();
    // Removed after start(), so that the program is up and the four actions are what meets the
    // missing log.
    QFile::remove(filePath("Jobs.log"));

    main.subalert();
    main.playwav("C:\\Sounds\\siren.wav");
    main.subrestart("SRV-DOWN", "Spooler");
    main.substartprogram("C:\\Tools\\pager.exe");

    EXPECT_TRUE(main.Timer6->Enabled());
    const ActionResults& r = globals().results;
    EXPECT_EQ(r.alertresult, "Alert activated");
    EXPECT_EQ(r.playsoundresult, "Play Sound C:\\Sounds\\siren.wav successfully");
    EXPECT_EQ(r.restartresult, "Attemp to restart service: Spooler returned error :1722");
    EXPECT_EQ(r.startprogramresult, "Program started: C:\\Tools\\pager.exe");
    // The restart fails and the program start after it succeeds, so the restart's line must still
    // stand here; the log that could not be written leaves no error of its own in its place.
    EXPECT_EQ(globals().check.lasterror, "Attemp to restart service: Spooler returned error :1722");
    EXPECT_FALSE(fileExists("Jobs.log")) << "an action never creates the log";
}

} // namespace
} // namespace wl::testing
