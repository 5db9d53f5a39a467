/*
 * Drives the report window on a fake clock and checks when its passes run, what they add to the
 * list and what holds them back. Loading the window runs a first pass of four rows, unless a
 * traversal is under way; after that the tests move time with runFor and compare the row count
 * with multiples of RowsPerPass. The due time is kept as text in globals().report.nextreporttime,
 * which the fixture's helper parses to move exactly there. Queued actions and hooks act while the
 * program lets messages run, which is how a window is closed or opened in the middle of a check.
 * Two parameterised suites on the same fixture cover the automatic export and the row count that
 * sets it off.
 */
#include "ReportFixture.h"

#include "platform/scripted/FakeClock.h"

#include <QDir>

namespace wl::testing {
namespace {

using platform::FakeClock;

class ReportCycleTest : public ReportFixture {
protected:
    // Runs the timers until just before, then exactly at, the next report time.
    void runToNextPass()
    {
        const std::optional<std::int64_t> next = DateText::parseDateTime(globals().report.nextreporttime);
        ASSERT_TRUE(next);
        const std::int64_t now = tp().clock().localNowMs();
        // A due time that has passed or is under a second away would mean the cycle had not moved
        // on. A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_GE(*next, now + 1000);
        tp().timers().runFor(*next - now);
    }
};

// The load's pass falls at 23:57 on December 31, the next at 00:02 and the third at 00:07 on
// January 1. Of the 12 rows at the end, 8 therefore carry the new year's date.
TEST_F(ReportCycleTest, PassesRunOneIntervalApartAcrossTheYearsEnd)
{
    tp().clock().advance(FakeClock::localMs(2026, 12, 31, 23, 57) - tp().clock().localNowMs());
    startWatching();
    Form9& r = showReport();
    ASSERT_EQ(r.ListView1->count(), RowsPerPass);
    const std::int64_t loaded = tp().clock().localNowMs();
    // Loading must not use up the minute, or the times of the later passes would shift against the
    // year's end.
    ASSERT_LT(loaded, FakeClock::localMs(2026, 12, 31, 23, 58));

    tp().timers().runFor(5 * Minute - 1000);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);
    tp().timers().runFor(1000);
    EXPECT_EQ(r.ListView1->count(), 2 * RowsPerPass);
    // After the second pass the time shown is that of the third: two intervals of 5 minutes after
    // the load.
    const std::int64_t next = loaded + 10 * Minute;
    EXPECT_EQ(globals().report.nextreporttime, DateText::dateTime(next));
    EXPECT_EQ(r.Label4->text(), "Next at:  " + DateText::dateTime(next) + " Filter: running not running errors");
    EXPECT_FALSE(globals().report.reportactive);

    tp().timers().runFor(5 * Minute);
    EXPECT_EQ(r.ListView1->count(), 3 * RowsPerPass);
    int newYear = 0;
    for (int row = 1; row <= r.ListView1->count(); ++row)
        newYear += r.ListView1->text(row) == DateText::date(next) ? 1 : 0;
    EXPECT_EQ(newYear, 2 * RowsPerPass);
}

// The load set the next pass to minute 5, and the shorter interval does not pull it forward. The
// pass at minute 5 then computes minute 6 with the new interval, so the rows go 4, 8, 12.
TEST_F(ReportCycleTest, NewIntervalTakesEffectFromTheNextComputedTime)
{
    startWatching();
    Form9& r = showReport();
    // The scroll bar's value is negative: -1 stands for an interval of 1 minute, as the label
    // shows.
    r.VScroll1->setValue(-1);
    EXPECT_EQ(r.Label1->text(), "1");
    EXPECT_EQ(globals().settings.reportinterval.text(), "1");

    tp().timers().runFor(4 * Minute);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass) << "the time already computed stays";
    tp().timers().runFor(1 * Minute);
    EXPECT_EQ(r.ListView1->count(), 2 * RowsPerPass);
    tp().timers().runFor(1 * Minute);
    EXPECT_EQ(r.ListView1->count(), 3 * RowsPerPass);
}

// Stopped at minute 0, the report does nothing at minute 5 except move the due time to minute 10.
// Started again at minute 7, it keeps that time, so the pass comes 3 minutes later and not a full
// interval later.
TEST_F(ReportCycleTest, StoppedReportOnlyMovesTheNextTime)
{
    startWatching();
    Form9& r = showReport();
    r.mnustopreport_Click();
    EXPECT_EQ(r.Label4->text(), "Next at: Report Stopped  Filter: running not running errors");
    // Comparing the query count as well shows that no service was asked, and not merely that no
    // rows were added.
    const int queries = scm().count(FaultyScm::Call::QueryServiceStatus);

    tp().timers().runFor(5 * Minute);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);
    EXPECT_EQ(scm().count(FaultyScm::Call::QueryServiceStatus), queries);
    const QString next = DateText::dateTime(tp().clock().localNowMs() + 5 * Minute);
    EXPECT_EQ(globals().report.nextreporttime, next);
    EXPECT_EQ(r.Label4->text(), "Next at: Report Stopped  Filter: running not running errors");

    tp().timers().runFor(2 * Minute);
    r.mnustartreport_Click();
    EXPECT_EQ(r.Label4->text(), "Next at:  " + next + " Filter: running not running errors");
    tp().timers().runFor(3 * Minute);
    EXPECT_EQ(r.ListView1->count(), 2 * RowsPerPass);
}

// The first pass without the Computers file shows the box and sets noservicesconfigured, and while
// that is set no further pass runs: 20 more minutes, four intervals, bring no second box.
// Activating the report window clears it.
TEST_F(ReportCycleTest, MissingComputersSuspendsTheCycleUntilActivation)
{
    Form1& f = startWatching();
    Form9& r = showReport();
    // Removed after the load, so that the load's own pass still finds its computers.
    QFile::remove(filePath("Computers"));

    tp().msg().expect(NoServicesText, platform::mb::OK);
    tp().timers().runFor(5 * Minute);
    EXPECT_TRUE(globals().report.noservicesconfigured);
    EXPECT_FALSE(globals().report.reportactive);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass) << "the rows stay";
    tp().timers().runFor(20 * Minute);
    EXPECT_EQ(tp().msg().boxes().size(), 1u);

    f.Show();
    r.Show();
    EXPECT_FALSE(globals().report.noservicesconfigured);
    // The file is still gone, so the pass that follows activation fails in the same way. It comes
    // within a second, at the next tick, and not after a new interval.
    tp().msg().expect(NoServicesText, platform::mb::OK);
    tp().timers().runFor(1000);
    EXPECT_EQ(tp().msg().boxes().size(), 2u);
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Exclamation);
}

TEST_F(ReportCycleTest, ClosingTheWindowWhileMessagesRunEndsTheCycle)
{
    startWatching();
    Form9& r = showReport();
    // With no rows in the list, closing does not ask about saving; a box here would have no
    // expected answer.
    r.ListView1->clearRows();
    const int queries = scm().count(FaultyScm::Call::QueryServiceStatus);
    tp().events().queueAction([&] { r.close(); });
    tp().timers().runFor(5 * Minute);
    // A closed window is left to deferred deletion, and nothing else in the test delivers that
    // event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DefaultInstance<Form9>::isLoaded());
    EXPECT_EQ(scm().count(FaultyScm::Call::QueryServiceStatus), queries) << "no pass ran for the closed window";
    EXPECT_FALSE(globals().report.reportactive);
}

// The stop outlives the window: the reloaded report runs its load's pass and then adds nothing for
// 10 minutes, until it is started again.
TEST_F(ReportCycleTest, ReloadAfterStopRunsItsOwnPassOnly)
{
    startWatching();
    Form9& r = showReport();
    r.mnustopreport_Click();
    tp().msg().expect(SaveBeforeClosing, platform::mb::No);
    r.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(DefaultInstance<Form9>::isLoaded());

    Form9& again = showReport();
    EXPECT_EQ(again.ListView1->count(), RowsPerPass);
    // The label shows a time although the cycle is still stopped, so it cannot be used to tell
    // whether passes will run.
    EXPECT_TRUE(again.Label4->text().startsWith("Next at:  "));
    tp().timers().runFor(10 * Minute);
    EXPECT_EQ(again.ListView1->count(), RowsPerPass);
    again.mnustartreport_Click();
    runToNextPass();
    EXPECT_EQ(again.ListView1->count(), 2 * RowsPerPass);
}

// A tick that falls due inside a traversal must neither run its pass nor move the due time; since
// the time is kept, the first tick after the traversal runs the pass.
TEST_F(ReportCycleTest, DuePassWaitsForARunningTraversal)
{
    Form1& f = startWatching();
    Form9& r = showReport();
    r.ListView1->clearRows();
    tp().timers().runFor(5 * Minute - 1000);
    const QString next = globals().report.nextreporttime;

    // The scheduled traversal lets messages run at the stopped Dfs: the report's tick falls due there.
    bool ticked = false;
    tp().events().setHook([&](int) {
        if (ticked)
            return;
        // Set before the tick, so that a hook called again, even from within Timer1_Timer, does
        // not advance the clock a second time.
        ticked = true;
        tp().clock().advance(1000);
        r.Timer1_Timer();
    });
    f.trigger();
    // The hook holds references to this test's locals, so it is taken out as soon as the traversal
    // ends.
    tp().events().setHook({});
    ASSERT_TRUE(ticked);
    EXPECT_EQ(r.ListView1->count(), 0);
    EXPECT_EQ(globals().report.nextreporttime, next);

    r.Timer1_Timer();
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);
}

// The export's error does not wait: left unanswered across two due intervals, the passes run at their times and
// no second notice comes while it is open; once it is closed, the next failing pass says it again.
TEST_F(ReportCycleTest, ExportErrorLeftOpenHoldsNoCycleBack)
{
    startWatching();
    exportAutomatically("nofolder/Export.txt", 10);
    Form9& r = showReport();
    r.VScroll1->setValue(-1);
    runToNextPass(); // 8 rows, below the count
    const QString error = " Error  76  occured:   Path not found";

    // This pass brings the list to 12 rows, past the count of 10, so the export is tried and
    // fails. The rows stay, and the two passes after it bring 16 and 20.
    runToNextPass();
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices()[0].prompt, error);
    runToNextPass();
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 5 * RowsPerPass) << "a pass was held back";
    EXPECT_EQ(tp().msg().notices().size(), 1u);

    tp().msg().closeNotices();
    runToNextPass();
    EXPECT_EQ(tp().msg().notices().size(), 2u);
    EXPECT_EQ(r.ListView1->count(), 6 * RowsPerPass);
    EXPECT_TRUE(tp().msg().boxes().empty());
    EXPECT_FALSE(globals().report.reportactive);
}

TEST_F(ReportCycleTest, NoServicesBoxHeldOpenIsTheOnlyOne)
{
    startWatching();
    Form9& r = showReport();
    r.VScroll1->setValue(-1);
    QFile::remove(filePath("Computers"));
    // The box's answer runs 3 more minutes while the box is open. At an interval of 1 minute,
    // several passes would fall due in that time, and each would find no computers.
    tp().msg().expect(NoServicesText, platform::mb::OK, [&] { tp().timers().runFor(3 * Minute); });
    tp().timers().runFor(5 * Minute);
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_TRUE(globals().report.noservicesconfigured);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);
}

TEST_F(ReportCycleTest, WindowClosedDuringCheckServicesNowStaysClosed)
{
    Form1& f = startWatching();
    Form9& r = showReport();
    // The close box at the first check's messages; its rows are not saved.
    tp().events().queueAction([&] {
        // Expected inside the action, so the answer is in place when close asks about the rows of
        // the load's pass.
        tp().msg().expect(SaveBeforeClosing, platform::mb::No);
        r.close();
    });
    f.Command9_Click();
    ASSERT_EQ(tp().events().pendingActions(), 0u);
    EXPECT_FALSE(DefaultInstance<Form9>::isLoaded());
    // r can still be read after the close, because its deferred deletion has not been delivered.
    EXPECT_FALSE(r.Timer1->Enabled());
    EXPECT_EQ(r.ListView1->count(), 0);
    // The links the check uses to reach the report must be cleared with the window, or the rest of
    // the check would go on writing to a closed one.
    EXPECT_EQ(checkLinks().reportTimer, nullptr);
    EXPECT_EQ(checkLinks().reportRows, nullptr);

    const int queries = scm().count(FaultyScm::Call::QueryServiceStatus);
    tp().timers().runFor(15 * Minute);
    EXPECT_EQ(scm().count(FaultyScm::Call::QueryServiceStatus), queries) << "no report pass unseen";
    EXPECT_FALSE(DefaultInstance<Form9>::isLoaded());
}

// The load cannot run its pass while the traversal is under way, so the list opens empty, with the
// due time already set. The first tick afterwards makes up the pass without moving that time, and
// the regular pass follows at it.
TEST_F(ReportCycleTest, LoadsPassMetByATraversalRunsAtTheFirstTickAfter)
{
    Form1& f = startWatching();
    // The scheduled traversal lets messages run at the stopped Dfs: the user opens the report there.
    bool opened = false;
    tp().events().setHook([&](int) {
        if (opened)
            return;
        opened = true;
        showReport();
    });
    f.trigger();
    tp().events().setHook({});
    ASSERT_TRUE(opened);
    // Fetched again, since the reference returned by showReport was not kept in the hook.
    Form9& r = Form9::get();
    EXPECT_EQ(r.ListView1->count(), 0);
    const QString next = globals().report.nextreporttime;

    tp().timers().runFor(1000);
    EXPECT_EQ(rows(r), QStringList({"SRV-A|Spooler|Running", "SRV-A|Dfs|Stopped", "SRV-B|Spooler|Running",
                                    "SRV-B|W3SVC|Running"}));
    EXPECT_EQ(globals().report.nextreporttime, next) << "the cycle keeps its time";
    EXPECT_FALSE(globals().report.reportactive);
    tp().timers().runFor(5 * Minute);
    EXPECT_EQ(r.ListView1->count(), 2 * RowsPerPass);
}

// The export comes at the third pass, with 3 times 4 rows, so each one writes 12 lines. Appending
// gives 12 and then 24, or 13 and 25 after one earlier line; overwriting leaves 12 both times.
struct AutoExportCase {
    const char* name;
    bool overwrite;
    const char* before; // null: no file
    int linesAfterFirst;
    int linesAfterSecond;
    // gtest finds this by argument lookup and prints the case's name in place of its raw bytes.
    friend void PrintTo(const AutoExportCase& c, std::ostream* os) { *os << c.name; }
};

const AutoExportCase AutoExportCases[] = {
    {"AppendCreatesTheFile", false, nullptr, 12, 24},
    {"AppendKeepsWhatWasThere", false, "earlier\r\n", 13, 25},
    {"OverwriteKeepsOnlyTheLastExport", true, "earlier\r\n", 12, 12},
};

class AutoExportTest : public ReportCycleTest, public ::testing::WithParamInterface<AutoExportCase> {};

// With a count of 10 the list goes 4, 8, 12 and is then exported and emptied. It starts again from
// 0, so the second export also takes three passes.
TEST_P(AutoExportTest, ExportsAndClearsOnceTheCountIsReached)
{
    startWatching();
    SettingsValues& s = globals().settings;
    s.autoexport = true;
    s.autoexportoverwrite = GetParam().overwrite;
    s.autoexportcount.setNumber(10);
    s.autoexportpath = filePath("Export.txt");
    if (GetParam().before)
        writeFile("Export.txt", GetParam().before);
    Form9& r = showReport();
    EXPECT_EQ(r.ListView1->count(), RowsPerPass) << "the load's pass exports nothing";

    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 2 * RowsPerPass);
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 0);
    QStringList lines = fileLines("Export.txt");
    // Must be an ASSERT, since last() on an empty list is not allowed.
    ASSERT_EQ(lines.size(), GetParam().linesAfterFirst);
    EXPECT_EQ(lines.last().split('\t').size(), 7);
    EXPECT_TRUE(lines.last().endsWith("\tSRV-B\tW3SVC\tRunning\t            \t "));

    runToNextPass();
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 2 * RowsPerPass);
    EXPECT_EQ(fileLines("Export.txt").size(), GetParam().linesAfterFirst);
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 0);
    EXPECT_EQ(fileLines("Export.txt").size(), GetParam().linesAfterSecond);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, AutoExportTest, ::testing::ValuesIn(AutoExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportCycleTest, AutoExportOffLetsRowsAccumulate)
{
    startWatching();
    SettingsValues& s = globals().settings;
    s.autoexport = false;
    // Three passes make 12 rows, more than even the least count of 10, so the switch alone keeps
    // the export from running.
    s.autoexportcount.setNumber(1);
    s.autoexportpath = filePath("Export.txt");
    Form9& r = showReport();
    runToNextPass();
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 3 * RowsPerPass);
    EXPECT_FALSE(fileExists("Export.txt"));
}

// A failed export keeps the rows, so the list stays above the count and the next pass tries and
// fails again: 12 rows with the first notice, 16 with the second.
TEST_F(ReportCycleTest, AutoExportIntoAMissingFolderReportsAtEveryPassAndKeepsTheRows)
{
    startWatching();
    exportAutomatically("nofolder/Export.txt", 10);
    Form9& r = showReport();
    runToNextPass();
    EXPECT_TRUE(tp().msg().notices().empty()) << "8 rows are below the count";
    const QString error = " Error  76  occured:   Path not found";

    runToNextPass();
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices().back().prompt, error);
    EXPECT_EQ(tp().msg().notices().back().style, platform::mb::Critical);
    EXPECT_EQ(r.ListView1->count(), 3 * RowsPerPass);
    // The failure must still clear the busy flag and the pointer; a flag left set would hold back
    // the passes that follow.
    EXPECT_FALSE(globals().report.reportactive);
    EXPECT_EQ(r.MousePointer(), pointer::Default);

    tp().msg().closeNotices();
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 4 * RowsPerPass);
    EXPECT_EQ(tp().msg().notices().size(), 2u);
    EXPECT_TRUE(tp().msg().boxes().empty());
}

// The count at which the automatic export runs, from the stored count: the smallest number of rows that
// is exported.
struct CountCase {
    const char* name;
    const char* stored;
    int exportsAt;
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

// Text that is not wholly a number counts as 10, so "12x" gives 10 and not 12. Numbers outside the
// range go to its nearer end, and 10.5 is first reached by 11 rows.
const CountCase CountCases[] = {
    {"NotANumber", "many", 10}, {"Empty", "", 10},        {"Below", "4", 10},          {"Negative", "-30", 10},
    {"Least", "10", 10},        {"Between", "37", 37},    {"Fraction", "10.5", 11},    {"Most", "10000", 10000},
    {"Above", "20000", 10000},  {"Huge", "1e9", 10000},   {"NumberThenText", "12x", 10},
};

class AutoExportCountTest : public ReportCycleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AutoExportCountTest, CountIsTakenWithinTenToTenThousand)
{
    startWatching();
    SettingsValues& s = globals().settings;
    s.autoexport = true;
    s.autoexportcount.setText(GetParam().stored);
    s.autoexportpath = filePath("Export.txt");
    Form9& r = showReport();
    // One row short of the count after the next pass, past it after the one after.
    const int before = GetParam().exportsAt - 1 - RowsPerPass;
    // Drops the load's four rows, which the sum above does not include.
    r.ListView1->clearRows();
    for (int i = 0; i < before; ++i)
        r.ListView1->addRow({"d", "t", "SRV-X", "Svc", "Running", "", " "}, Form9::green());

    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), GetParam().exportsAt - 1);
    EXPECT_FALSE(fileExists("Export.txt"));
    runToNextPass();
    EXPECT_EQ(r.ListView1->count(), 0);
    // The whole list is written, not just the rows up to the count: 13 lines for a count of 10.
    EXPECT_EQ(fileLines("Export.txt").size(), GetParam().exportsAt - 1 + RowsPerPass);
}

INSTANTIATE_TEST_SUITE_P(Stored, AutoExportCountTest, ::testing::ValuesIn(CountCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wl::testing
