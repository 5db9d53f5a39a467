/*
 * Checks when the main window scans its servers and what a cycle writes to the job log, labels,
 * lists and icons. Most tests write their input files, then start the program on a simulated
 * network and clock. Time passes in one of two ways: the simulated timers run for a span, or the
 * clock is moved and the tick handler is called by hand. Tests about a cycle's content skip the
 * waiting and call checkintervall directly. Results are mostly read as the log lines added since
 * the last mark, so markLog separates one cycle from the next.
 */
#include "monitoring/MonitoringFixture.h"

#include "monitoring/JobLogLine.h"
#include "platform/sim/DemoNetwork.h"
#include "support/FileSizeLimit.h"

#include <QRegularExpression>

namespace wl::testing {
namespace {

// In milliseconds, the unit of the simulated clock, so 30 * Minute is 1800000.
constexpr std::int64_t Minute = 60000;

class SchedulerTest : public MonitoringFixture {
protected:
    // The one watched service of SRV-A, running: every scheduled run writes exactly one line.
    Form1& startWatchingSpooler()
    {
        configure({{"SRV-A", {"Spooler;Spooler;Alert;;;;;", "[Properties:]"}}});
        return start();
    }
    std::int64_t now() { return tp().clock().localNowMs(); }
};

// Label and spacing are separate fields because they part ways on unusable input: the file "abc"
// is shown as "abc", but its scans run 1 minute apart.
struct IntervalCase {
    const char* name;
    QByteArray file;
    const char* label;    // what the setup window shows
    std::int64_t minutes; // the spacing of the scans
    // GoogleTest finds this friend through the argument's type and prints the case name in
    // failures instead of the struct's bytes.
    friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
};

// 300 lies beyond the spinner's upper end of 240, yet the file's value counts unclamped for both
// the label and the spacing.
const IntervalCase IntervalCases[] = {
    {"FortyFive", "45\r\n", "45", 45},
    {"OutsideTheSpinner", "300\r\n", "300", 300},
    // Not a number, 0 or empty: the label shows the file, the scans are a minute apart.
    {"Letters", "abc\r\n", "abc", 1},
    {"Zero", "0\r\n", "0", 1},
    {"EmptyLine", "\r\n", "", 1},
};

class IntervalTest : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, LabelShowsTheFileAndTheScansFollowIt)
{
    writeFile("Interval", GetParam().file);
    Form1& f = startWatchingSpooler();
    EXPECT_EQ(Form2::get().Label5->text(), GetParam().label);
    const std::int64_t next = now() + GetParam().minutes * Minute;
    EXPECT_EQ(f.nextscantime, next);
    EXPECT_EQ(Form4::get().Label1->text(), "Next scan at :  " + DateText::dateTime(next));

    // Stops one second short of the planned scan, for 45 minutes at 2699000 ms, so that the next
    // second alone must bring the scan.
    tp().timers().runFor(GetParam().minutes * Minute - 1000);
    EXPECT_EQ(newLogLines().size(), 0) << "a scan ran early";
    tp().timers().runFor(1000);
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tSpooler\tRunning"});
    EXPECT_EQ(f.nextscantime, next + GetParam().minutes * Minute);
}

// The case name becomes the suffix of the test name, so it must be unique in the table and use
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, IntervalTest, ::testing::ValuesIn(IntervalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses startProgram() and not start(), because here the line written by start-up's own cycle is
// examined; after start() the interval tests begin with no new lines.
TEST_F(SchedulerTest, FirstCycleRunsInStartUpAndWritesTheDatedLine)
{
    configure({{"SRV-A", {"Spooler;Spooler;;;;;;"}}});
    Form1& f = startProgram();
    // The clock starts at 09:00:00; start-up pauses twice for a second before its first cycle.
    EXPECT_EQ(readFile("Jobs.log"), "18 Dec 2026 09:00:02\tSRV-A\tSpooler\tRunning\r\n");
    // The two seconds of pauses carry over into the plan: a cycle at 09:00:02 with 30 minutes
    // gives 09:30:02.
    EXPECT_EQ(f.nextscantime, now() + 30 * Minute);
    EXPECT_EQ(Form4::get().Label1->text(), "Next scan at :  18 Dec 2026 09:30:02");
    EXPECT_TRUE(f.Command9->isEnabled());
    EXPECT_TRUE(f.mnuChecknow->isEnabled());
    EXPECT_EQ(f.MousePointer(), pointer::Default);
    EXPECT_TRUE(f.Timer5->Enabled());
}

TEST_F(SchedulerTest, TickAtTheScanTimeRunsAndOneSecondBeforeDoesNot)
{
    Form1& f = startWatchingSpooler();
    const std::optional<std::int64_t> planned = f.nextscantime;
    tp().clock().advance(30 * Minute - 1000);
    f.Timer5_Timer();
    EXPECT_EQ(f.nextscantime, planned);
    EXPECT_EQ(newLogLines().size(), 0);
    tp().clock().advance(1000);
    f.Timer5_Timer();
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tSpooler\tRunning"});
    EXPECT_EQ(f.nextscantime, now() + 30 * Minute);
    EXPECT_EQ(globals().console.ticknow, now());
}

TEST_F(SchedulerTest, ScansKeepTheirIntervalInEveryLocale)
{
    Form1& f = startWatchingSpooler();
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        // The default locale is process-wide and is what a QLocale built without arguments uses,
        // so program code that formats or parses through it is exercised here.
        QLocale::setDefault(locale);
        const std::string name = locale.name().toStdString();
        ASSERT_TRUE(f.nextscantime);
        const std::int64_t planned = *f.nextscantime;
        // Goes to one second before the plan. From the second locale on, the clock already stands
        // 10 seconds past the last run, so the step is 1800000 - 10000 - 1000 = 1789000 ms.
        tp().clock().advance(planned - now() - 1000);
        f.Timer5_Timer();
        ASSERT_EQ(newLogLines().size(), 0) << name << ": a scan ran early";
        // Due: one run, then none for the next seconds.
        for (int second = 0; second <= 10; ++second) {
            // The first of the eleven steps lands exactly on the planned time; the other ten cover
            // the 10 seconds after it, in which a tick that misjudged the new plan would log a
            // second line.
            tp().clock().advance(1000);
            f.Timer5_Timer();
        }
        const QStringList log = newLogLines();
        ASSERT_EQ(log.size(), 1) << name;
        const std::int64_t ran = planned;
        EXPECT_EQ(log[0], DateText::date(ran) + u' ' + DateText::time(ran) + "\tSRV-A\tSpooler\tRunning") << name;
        // The pattern finds a pair of brackets with nothing or only blanks between them, such as
        // "()" or "[ ]", which a log line must not contain.
        EXPECT_FALSE(log[0].contains(QRegularExpression("[(\\[]\\s*[)\\]]"))) << name << ": " << log[0].toStdString();
        EXPECT_EQ(f.nextscantime, ran + 30 * Minute) << name;
        EXPECT_EQ(Form4::get().Label1->text(), "Next scan at :  " + DateText::dateTime(ran + 30 * Minute)) << name;
        markLog();
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(SchedulerTest, SpinnerChangeCountsFromTheNextScanAndClosingTheWindowRevertsIt)
{
    Form1& f = startWatchingSpooler();
    const std::int64_t first = now() + 30 * Minute;
    // The spinner holds the negated minutes, so -15 stands for 15 and the label drops the sign.
    Form2::get().VScroll1->setValue(-15);
    EXPECT_EQ(Form2::get().Label5->text(), "15");
    EXPECT_EQ(f.nextscantime, first) << "the planned scan keeps its time";
    tp().timers().runFor(30 * Minute);
    EXPECT_EQ(f.nextscantime, first + 15 * Minute);
    EXPECT_EQ(readFile("Interval"), "30\r\n") << "nothing is saved before OK";

    // Closing the setup window puts the file's interval back in force.
    ASSERT_TRUE(Form2::get().Unload(unloadmode::FormControlMenu));
    tp().timers().runFor(15 * Minute);
    // The scan at first + 15 plans with the file's 30 minutes again: 15 + 30 = 45.
    EXPECT_EQ(f.nextscantime, first + 45 * Minute);
}

TEST_F(SchedulerTest, SpinnerStaysWithinOneTo240)
{
    startWatchingSpooler();
    IntervalSpinner& spinner = *Form2::get().VScroll1;
    spinner.setValue(-240);
    spinner.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Form2::get().Label5->text(), "240");
    spinner.setValue(-1);
    spinner.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Form2::get().Label5->text(), "1");
    spinner.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Form2::get().Label5->text(), "2") << "the upper arrow adds a minute";
    // An out-of-range value is refused, not clamped: the label stays at 2, while clamping to the
    // range would show 240.
    EXPECT_FALSE(spinner.setValue(-241));
    EXPECT_EQ(Form2::get().Label5->text(), "2");
}

TEST_F(SchedulerTest, ServerInMaintenanceBetweenTwoReachableServers)
{
    configure({{"SRV-A", {"Spooler;Spooler;;;;;;"}},
               {"SRV-DOWN", {"Spooler;Spooler;;;;;;"}},
               {"SRV-B", {"W3SVC;W3SVC;;;;;;"}}});
    Form1& f = start();
    const int down = f.ListView2->findItem("SRV-DOWN");
    ASSERT_NE(down, 0);
    f.ListView2->setGhosted(down, true);
    // Sets the icon in advance: a cycle that probed this server and got no answer would replace it
    // with the unreachable one.
    f.ListView2->setSmallIcon(down, Form1::IconMonitoredReachable);
    const int echoes = icmp().echoes();

    f.checkintervall("30");

    EXPECT_EQ(newLogFields(), (QStringList{"\tSRV-A\tSpooler\tRunning", "\tSRV-DOWN\tServer is in Maintenance Mode",
                                           "\tSRV-B\tW3SVC\tRunning"}));
    EXPECT_EQ(icmp().echoes() - echoes, 2) << "the server in maintenance is not pinged";
    EXPECT_EQ(f.ListView2->smallIcon(down), Form1::IconMonitoredReachable);
    // Maintenance spares the server the check but not its place: the monitored list keeps all
    // three in the order of Computers.
    ListBox& monitored = *Form2::get().List3;
    ASSERT_EQ(monitored.ListCount(), 3);
    EXPECT_EQ(monitored.List(0), "SRV-A");
    EXPECT_EQ(monitored.List(1), "SRV-DOWN");
    EXPECT_EQ(monitored.List(2), "SRV-B");
}

TEST_F(SchedulerTest, UnreachableServerWithoutPaneItemIsLoggedAndSkipped)
{
    configure({{"SRV-DOWN", {"Spooler;Spooler;Alert;;;;;"}}, {"SRV-B", {"W3SVC;W3SVC;;;;;;"}}});
    // Replaces the pane's list before the start, so that SRV-DOWN is watched through Computers but
    // has no row in the pane.
    writeFile("Computerlist", "SRV-B\tmonitored\r\n");
    Form1& f = start();
    ASSERT_EQ(f.ListView2->findItem("SRV-DOWN"), 0);
    const int opened = scm().count(FaultyScm::Call::OpenService);

    f.checkintervall("30");

    EXPECT_EQ(newLogFields(),
              (QStringList{"\tSRV-DOWN\tCould not reach Server, Server not available.", "\tSRV-B\tW3SVC\tRunning"}));
    EXPECT_EQ(scm().count(FaultyScm::Call::OpenService) - opened, 1);
    // The record of SRV-DOWN asks for an Alert, so an empty list here means the action was held
    // back, not that none was configured.
    EXPECT_EQ(Form4::get().ListView1->count(), 0) << "an unreachable server gets no pop-up row";
    EXPECT_FALSE(f.Timer6->Enabled()) << "and no action";
    EXPECT_EQ(f.ListView2->smallIcon(f.ListView2->findItem("SRV-B")), Form1::IconMonitoredReachable);
}

TEST_F(SchedulerTest, UnreachableServerGetsIconTenAndLastError)
{
    configure({{"SRV-DOWN", {"Spooler;Spooler;;;;;;"}}});
    Form1& f = start();
    const int item = f.ListView2->findItem("SRV-DOWN");
    f.ListView2->setSmallIcon(item, Form1::IconMonitoredReachable);
    f.checkintervall("30");
    EXPECT_EQ(f.ListView2->smallIcon(item), Form1::IconMonitoredUnreachable);
    EXPECT_EQ(globals().check.lasterror, "Could not reach Server, Server not available.");
    EXPECT_FALSE(globals().console.serverreachable);
}

// A blank line of Computers is no server: no ping, no line, no entry of the monitored list.
TEST_F(SchedulerTest, BlankLinesOfComputersAreNoServers)
{
    configure({{"SRV-A", {"Spooler;Spooler;;;;;;"}}});
    writeFile("Computers", "\r\nSRV-A\r\n  \r\n");
    Form1& f = start();
    EXPECT_EQ(tp().msg().boxes().size(), 0u);
    markLog();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tSpooler\tRunning"});
    EXPECT_EQ(Form2::get().List3->ListCount(), 1);
}

// A server of Computers whose name the rule refuses has nothing checked: start-up says so once in a box, and
// every cycle writes one line for it, however often Computers lists it. An unreachable one is also told so.
TEST_F(SchedulerTest, RefusedServerNameIsLoggedAsNotCheckedAtEveryCycle)
{
    // Each with a stopped service and an address of its own.
    NetworkDescription network = monitoringNetwork();
    // Dfs is stopped on both computers, so a check that slipped through would show up as a Stopped
    // line in the log.
    ComputerDescription device = computer("CONOUT$", {service("Dfs", win32::SERVICE_STOPPED)});
    device.address = "10.20.1.1";
    ComputerDescription helpFile = computer("WDLHELP.CHM", {service("Dfs", win32::SERVICE_STOPPED)}, false);
    helpFile.address = "10.20.1.2";
    network.computers.push_back(device);
    network.computers.push_back(helpFile);
    useNetwork(network);
    configure({{"SRV-A", {"Spooler;Spooler;Alert;;;;;"}}});
    // CONOUT$ stands twice, yet the expected cycle holds one line for it and start-up raises one
    // box.
    writeFile("Computers", "CONOUT$\r\nSRV-A\r\nWDLHELP.CHM\r\nCONOUT$\r\n");
    for (const char* name : {"CONOUT$", "WDLHELP.CHM"})
        tp().msg().expect(QStringLiteral("Invalid Servername !  ") + name, platform::mb::OK);
    // The refused server that answers gets one line; the one that does not gets the reachability
    // line first and the refusal after it.
    const QStringList cycle{"\tCONOUT$\tInvalid Servername: no Service checked.", "\tSRV-A\tSpooler\tRunning",
                            "\tWDLHELP.CHM\tCould not reach Server, Server not available.",
                            "\tWDLHELP.CHM\tInvalid Servername: no Service checked."};

    Form1& f = startProgram();
    EXPECT_EQ(newLogFields(), cycle) << "start-up's cycle";
    for (int run = 0; run < 2; ++run) {
        markLog();
        const int opened = scm().count(FaultyScm::Call::OpenService);
        f.checkintervall("30");
        EXPECT_EQ(newLogFields(), cycle) << "cycle " << run;
        EXPECT_EQ(scm().count(FaultyScm::Call::OpenService) - opened, 1) << "only SRV-A's service is checked";
    }
    EXPECT_EQ(tp().msg().boxes().size(), 2u);
    EXPECT_EQ(Form4::get().ListView1->count(), 0);
}

TEST_F(SchedulerTest, OnlyRecordLinesBeforeTheMarkerAreChecked)
{
    // Of these lines two are records in force: the note has no semicolon, the empty line holds
    // nothing and Fax stands behind the marker.
    configure({{"SRV-A", {"Spooler;Spooler;;;;;;", "a note", "", "Dfs;Dfs;;;;;;", "[Properties:]", "Fax;Fax;;;;;;"}}});
    Form1& f = start();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), (QStringList{"\tSRV-A\tSpooler\tRunning", "\tSRV-A\tDfs\tStopped"}));
}

TEST_F(SchedulerTest, EachCycleTakesTheServerFileAsItIsThen)
{
    configure({{"SRV-A", {"Dfs;Dfs;;;;;;"}}});
    Form1& f = start();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tDfs\tStopped"});
    // The same length, another service.
    writeFile("SRV-A", "Fax;Fax;;;;;;\r\n");
    markLog();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tFax\tPaused"});
    // The same records again after a file that is not text: left as it is while it is so, and the log says so.
    writeFile("SRV-A", QByteArray("Fax;Fax;;;;;;\r\n\0", 16));
    markLog();
    f.checkintervall("30");
    // The NUL is the sixteenth byte, after the 15 of a valid record line; it makes the cycle pass
    // over the whole file, the readable record included.
    EXPECT_EQ(newLogFields(),
              QStringList{"\tSRV-A\tFile of the Server left as it is, it holds NUL bytes: no Service checked."});
    writeFile("SRV-A", "Fax;Fax;;;;;;\r\n");
    markLog();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tFax\tPaused"});
}

TEST_F(SchedulerTest, NoComputersFileChecksNothingButSetsTheLabels)
{
    Form1& f = start();
    // Puts another heading in place, so that the cycle is seen to set its own text even with no
    // server to check.
    Form4::get().Label2->setText("All Services to be monitored :");
    f.checkintervall("30");
    EXPECT_EQ(newLogLines().size(), 0);
    EXPECT_EQ(Form4::get().Label2->text(), "Failed Services :");
    EXPECT_EQ(Form2::get().List3->ListCount(), 0);
}

TEST_F(SchedulerTest, DemoNetworkScheduledCycleThenCheckNow)
{
    useNetwork(platform::demoNetwork("WARDSTATION"));
    Form1& f = startThenConfigure({{"SRV-FILE01", {"Server;LanmanServer;;;;;;", "Dfs;Dfs;Alert;;;;;"}},
                                   {"SRV-DB01", {"MSSQLSERVER;MSSQLSERVER;Alert;;;;;"}},
                                   {"SRV-WEB02", {"W3SVC;W3SVC;Alert;;;;;"}},
                                   {"NAS-STORE01", {"Spooler;Spooler;Alert;;;;;"}}});
    tp().clock().advance(31 * Minute);
    f.Timer5_Timer();

    EXPECT_EQ(newLogFields(),
              (QStringList{"\tSRV-FILE01\tLanmanServer\tRunning", "\tSRV-FILE01\tDfs\tStopped", "Alert activated",
                           "\tSRV-DB01\tMSSQLSERVER\tOpen Service Manager failed.   Error  5",
                           "\tSRV-WEB02\tCould not reach Server, Server not available.",
                           "\tNAS-STORE01\tSpooler\tOpen Service Manager failed.   Error  1722"}));
    // Dfs, MSSQLSERVER, W3SVC and Spooler all carry an Alert, but the stopped Dfs alone gives a
    // row; a service manager that fails to open or a server out of reach gives none.
    EXPECT_EQ(Form4::get().ListView1->count(), 1);
    EXPECT_FALSE(sim().hasSession("SRV-DB01")) << "the check opens no IPC$ session";

    // The check by hand lists by record, not by failure: 2 + 1 + 1 + 1 = 5, with the unreachable
    // server's service among them.
    f.Command9->click();
    EXPECT_EQ(Form4::get().ListView1->count(), 5) << "every watched service is listed";
}

struct LogSizeCase {
    const char* name;
    qint64 bytes;
    bool red;
    friend void PrintTo(const LogSizeCase& c, std::ostream* os) { *os << c.name; }
};

// The limit itself is still within bounds: 3000000 bytes keep the button face and one more byte
// turns the label red.
const LogSizeCase LogSizeCases[] = {{"AtTheLimit", 3000000, false}, {"OneByteOver", 3000001, true}};

class LogSizeTest : public SchedulerTest, public ::testing::WithParamInterface<LogSizeCase> {};

TEST_P(LogSizeTest, LabelColourFollowsTheLogAtTheStartOfEachTraversal)
{
    Form1& f = start();
    writeFile("Jobs.log", QByteArray(GetParam().bytes, 'x'));
    f.trigger();
    EXPECT_EQ(Form4::get().Label3BackColor(), GetParam().red ? Form4::red() : Form4::buttonFace());

    // Deleted and made anew: back to the button face at the next traversal.
    writeFile("Jobs.log", "");
    f.trigger();
    EXPECT_EQ(Form4::get().Label3BackColor(), Form4::buttonFace());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogSizeTest, ::testing::ValuesIn(LogSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk at start: the rewrite that normalises a hand-written server file fails, and so does the list
// that start-up makes. Nothing waits: the failures are told in notices and in the job log, the server file
// stays as it was and the first check runs on the records read.
TEST_F(SchedulerTest, WritesThatFailAtStartAreToldWithoutWaitingAndTheChecksRun)
{
    if (!wl::test::HasFileSizeLimit)
        GTEST_SKIP() << "no limit on the size of a process's files here";
    configure({{"SRV-A", {"Spooler;Spooler;;;;;;"}}});
    writeFile("Jobs.log", "");
    QByteArray handWritten;
    // Twelve lines of 28 bytes make 336, already above the limit of 300, and their bare line feeds
    // force a rewrite that adds a carriage return to each line.
    for (int i = 0; i < 12; ++i)
        handWritten += "Print Spooler;Spooler;;;;;;\n";
    writeFile("SRV-A", handWritten);
    Form1* f = nullptr;
    {
        // Room for the job log's first lines, not for the server file's rewrite.
        const wl::test::FileSizeLimit full(300);
        f = &startProgram();
    }
    // A box would wait for an answer; a notice is told without one.
    EXPECT_TRUE(tp().msg().boxes().empty());
    QStringList told;
    for (const auto& notice : tp().msg().notices())
        told << notice.prompt;
    // The rewrite's failure first; the first check's job-log lines then fill the room left.
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.value(0).startsWith(" Error  ")) << told.join(u'|').toStdString();
    EXPECT_EQ(readFile("SRV-A"), handWritten);
    const QList<QByteArray> log = readFile("Jobs.log").split('\n');
    ASSERT_FALSE(log.isEmpty());
    // Splitting at the line feed leaves the carriage return on the line, and the notice text
    // brings its own blank after the colon.
    EXPECT_TRUE(log[0].endsWith("\tSRV-A could not be written:" + told.value(0).toLatin1() + "\r"))
        << log[0].toStdString();
    EXPECT_TRUE(readFile("Jobs.log").contains("\tSRV-A\tSpooler\t")) << readFile("Jobs.log").toStdString();
    EXPECT_TRUE(f->Timer5->Enabled());
    EXPECT_TRUE(f->Command9->isEnabled());
}

} // namespace
} // namespace wl::testing
