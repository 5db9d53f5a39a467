/*
 * Exercises the checks made outside the scheduled job: Check Now, which fills the pop-up, and the
 * report pass, which fills the report's list under three filters. Both ping once per watched
 * service and write nothing to the job log. The tests write the server files, trigger a check and
 * read the rows back as strings with a mark for their colour. Settings, check context and windows
 * are shared program state, so counts are taken as differences and the report window is loaded
 * before counting starts.
 */
#include "monitoring/MonitoringFixture.h"

#include "platform/ui/WindowTimer.h"

namespace wl::testing {
namespace {

const QString NoServices = "There are no Services to be monitored,  please configure Services to be monitored !    ";

class ImmediateTest : public MonitoringFixture {
protected:
    // SRV-A watches a running, a stopped, a missing service and one in a state outside 1 to 7; SRV-DOWN one
    // service. Both have servers-pane items.
    Form1& startWatchingBoth()
    {
        // Four services and one make the five rows and five pings that later tests expect. The
        // simulated SRV-A has no service Gone, so opening it fails with error 1060.
        return startThenConfigure(
            {{"SRV-A",
              {"Spooler;Spooler;Alert;;;;;", "Dfs;Dfs;Alert;Restart Service;;;;", "Gone;Gone;;;;;;", "Odd;Odd;;;;;;"}},
             {"SRV-DOWN", {"Spooler;Spooler;;;;;;"}}});
    }

    // The rows of a list view as "server|service|state", each followed by "!" when its cells are red.
    static QStringList rows(const ListView& view, const QColor& marked)
    {
        // Rows count from 1. The mark needs all three cells in the colour, so a partly coloured
        // row comes out unmarked and fails the comparison. A red row with no state text reads
        // "SRV-A|Odd|!".
        QStringList out;
        for (int row = 1; row <= view.count(); ++row) {
            QString text = view.subItem(row, 2) + "|" + view.subItem(row, 3) + "|" + view.subItem(row, 4);
            bool all = true;
            for (int sub = 2; sub <= 4; ++sub)
                all = all && view.subItemColor(row, sub) == marked;
            out << (all ? text + "!" : text);
        }
        return out;
    }
};

struct UnconfiguredCase {
    const char* name;
    const char* computers; // null: no file
    friend void PrintTo(const UnconfiguredCase& c, std::ostream* os) { *os << c.name; }
};

// In the last case a server follows the empty first line, yet the program must still treat the
// list as empty.
const UnconfiguredCase UnconfiguredCases[] = {
    {"NoComputersFile", nullptr},
    {"EmptyComputersFile", ""},
    {"EmptyFirstLine", "\r\nSRV-A\r\n"},
};

class UnconfiguredTest : public ImmediateTest, public ::testing::WithParamInterface<UnconfiguredCase> {};

TEST_P(UnconfiguredTest, ChecksNothingAndSaysSo)
{
    Form1& f = start();
    if (GetParam().computers)
        writeFile("Computers", GetParam().computers);
    // Gives SRV-A a service to check, so a program that read past the empty first line would ping
    // and fail the test.
    writeFile("SRV-A", "Spooler;Spooler;;;;;;\r\n");
    Form4& popup = Form4::get();
    // This row must survive: the pop-up's list may not be cleared when there is nothing to check.
    popup.ListView1->addItem("earlier row");
    const int echoes = icmp().echoes();
    tp().msg().expect(NoServices, platform::mb::OK);

    f.Command9->click();

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Exclamation);
    EXPECT_EQ(tp().msg().boxes()[0].title, "Wardline");
    EXPECT_EQ(popup.ListView1->count(), 1);
    EXPECT_EQ(popup.ListView1->text(1), "earlier row");
    EXPECT_EQ(icmp().echoes(), echoes);
    EXPECT_FALSE(globals().console.checknowrunning);
}

INSTANTIATE_TEST_SUITE_P(Files, UnconfiguredTest, ::testing::ValuesIn(UnconfiguredCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImmediateTest, CheckNowListsEveryWatchedServiceWithoutLogOrActions)
{
    Form1& f = startWatchingBoth();
    globals().settings.autopopup = false; // the check always shows the pop-up
    // A marker: Check Now must leave the context's checkstate alone, although it does write
    // lasterror.
    globals().check.checkstate = "Earlier";
    const int down = f.ListView2->findItem("SRV-DOWN");
    // Set to reachable first, so that the unreachable icon found afterwards can only come from
    // this check.
    f.ListView2->setSmallIcon(down, Form1::IconMonitoredReachable);

    f.Command9->click();

    Form4& popup = Form4::get();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.Label2->text(), "All Services to be monitored :");
    EXPECT_EQ(popup.Label1->text(), "Interval in turn");
    // A state outside 1 to 7 has no text but still counts as not running, so Odd's row is red with
    // an empty state cell.
    EXPECT_EQ(
        rows(*popup.ListView1, Form4::red()),
        (QStringList{"SRV-A|Spooler|Running", "SRV-A|Dfs|Stopped!", "SRV-A|Gone|Open Service failed. Error  1060!",
                     "SRV-A|Odd|!", "SRV-DOWN|Spooler|Error Server not Available!"}));
    EXPECT_EQ(popup.ListView1->subItem(2, 5), "Alert   Restart Service         ");
    const QString date = DateText::date(tp().clock().localNowMs());
    const QString time = DateText::time(tp().clock().localNowMs());
    EXPECT_EQ(popup.Text1->Text().split("\r\n").at(1), date + "  " + time + "  On Computer :  SRV-A\t\tDfs\t\tStopped");
    // The text line for an unreachable server ends without a state, while its list row carries the
    // error text.
    EXPECT_EQ(popup.Text1->Text().split("\r\n").at(4), date + "  " + time + "  On Computer :  SRV-DOWN\t\tSpooler\t\t");
    EXPECT_EQ(newLogLines().size(), 0);
    EXPECT_FALSE(f.Timer6->Enabled());
    EXPECT_EQ(globals().check.checkstate, "Earlier");
    // Left by Gone on SRV-A; the unreachable SRV-DOWN, checked later, does not replace it.
    EXPECT_EQ(globals().check.lasterror, "Open Service failed. Error  1060");
    EXPECT_EQ(f.ListView2->smallIcon(down), Form1::IconMonitoredUnreachable);
    EXPECT_FALSE(globals().console.checknowrunning);
    EXPECT_EQ(f.MousePointer(), pointer::Default);
}

TEST_F(ImmediateTest, UnreachableServerIsPingedOncePerServiceAndSwapsItsIcon)
{
    writeFile("Computerlist", "SRV-DOWN\r\n"); // listed, not marked monitored
    Form1& f = start();
    configure({{"SRV-DOWN", {"Spooler;Spooler;;;;;;", "W3SVC;W3SVC;;;;;;", "Dfs;Dfs;;;;;;"}}}, false);
    const int item = f.ListView2->findItem("SRV-DOWN");
    ASSERT_EQ(f.ListView2->smallIcon(item), Form1::IconUnreachable);
    reportWindow(); // loaded first: its own pass is not counted
    // Has to follow the loading of the report window, whose own pass also checks the server. The
    // item is not marked monitored, so the plain pair of icons applies.
    f.ListView2->setSmallIcon(item, Form1::IconReachable);
    const int echoes = icmp().echoes();
    const int managers = scm().count(FaultyScm::Call::OpenSCManager);

    f.Command9->click();

    // Three services on one server give three pings: a failed ping is not remembered for the next
    // service. It does end that service's check before the service control manager is opened.
    EXPECT_EQ(icmp().echoes() - echoes, 3);
    EXPECT_EQ(scm().count(FaultyScm::Call::OpenSCManager), managers);
    EXPECT_EQ(rows(*Form4::get().ListView1, Form4::red()),
              (QStringList{"SRV-DOWN|Spooler|Error Server not Available!", "SRV-DOWN|W3SVC|Error Server not Available!",
                           "SRV-DOWN|Dfs|Error Server not Available!"}));
    EXPECT_EQ(f.ListView2->smallIcon(item), Form1::IconUnreachable);
}

TEST_F(ImmediateTest, ServerInMaintenanceAndServerWithoutItemAreCheckedLikeTheOthers)
{
    configure({{"SRV-A", {"Spooler;Spooler;;;;;;"}}, {"SRV-B", {"W3SVC;W3SVC;;;;;;"}}});
    // Replaces the list that configure wrote for both servers, so SRV-B is watched but gets no
    // servers-pane item. It must come before the start, which reads the file.
    writeFile("Computerlist", "SRV-A\tmonitored\r\n");
    Form1& f = start();
    f.ListView2->setGhosted(f.ListView2->findItem("SRV-A"), true);
    f.Command9->click();
    EXPECT_EQ(rows(*Form4::get().ListView1, Form4::red()),
              (QStringList{"SRV-A|Spooler|Running", "SRV-B|W3SVC|Running"}));
    EXPECT_EQ(Form2::get().List3->ListCount(), 2);
}

TEST_F(ImmediateTest, NextScheduledRunReplacesTheRowsOfCheckNowAndTheRunAfterAddsToThem)
{
    Form1& f = startWatchingBoth();
    f.Command9->click();
    ASSERT_EQ(Form4::get().ListView1->count(), 5);
    f.checkintervall("30");
    Form4& popup = Form4::get();
    EXPECT_EQ(popup.Label2->text(), "Failed Services :");
    // Of the five rows only the services found not running come back; a scheduled run does not
    // list Gone or SRV-DOWN, whose checks ended in errors.
    EXPECT_EQ(rows(*popup.ListView1, Form4::red()), (QStringList{"SRV-A|Dfs|Stopped!", "SRV-A|Odd|!"}));
    EXPECT_FALSE(popup.Text1->Text().contains("Running"));
    // Dfs was restarted by its action: only Odd fails again.
    f.checkintervall("30");
    // The two rows of the run before plus one new one make three.
    EXPECT_EQ(rows(*popup.ListView1, Form4::red()), (QStringList{"SRV-A|Dfs|Stopped!", "SRV-A|Odd|!", "SRV-A|Odd|!"}));
}

struct FilterCase {
    const char* name;
    bool errors;
    bool running;
    bool notRunning;
    QStringList rows; // "server|service|state" and "!" for red or "+" for green
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

// The three filters split the five services without overlap: two errors, one running, two not
// running. All therefore lists the five in the order of checking.
const FilterCase FilterCases[] = {
    {"AllOff", false, false, false, {}},
    {"ErrorsOnly",
     true,
     false,
     false,
     {"SRV-A|Gone|Open Service failed. Error  1060!", "SRV-DOWN|Spooler|Error Server not Available!"}},
    {"RunningOnly", false, true, false, {"SRV-A|Spooler|Running+"}},
    {"NotRunningOnly", false, false, true, {"SRV-A|Dfs|Stopped!", "SRV-A|Odd|!"}},
    {"All",
     true,
     true,
     true,
     {"SRV-A|Spooler|Running+", "SRV-A|Dfs|Stopped!", "SRV-A|Gone|Open Service failed. Error  1060!", "SRV-A|Odd|!",
      "SRV-DOWN|Spooler|Error Server not Available!"}},
};

class ReportFilterTest : public ImmediateTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ReportFilterTest, ReportPassAddsTheRowsTheFiltersAllow)
{
    Form1& f = startWatchingBoth();
    // Loading the window runs a report pass of its own, so this comes before the echo count is
    // taken, and the rows of that pass are cleared.
    ReportList& report = *reportWindow().ListView1;
    SettingsValues& s = globals().settings;
    s.reporterrors = GetParam().errors;
    s.reportrunning = GetParam().running;
    s.reportnotrunning = GetParam().notRunning;
    const int echoes = icmp().echoes();

    globals().report.reportactive = true;
    f.triggerimmediate();
    globals().report.reportactive = false;

    QStringList seen;
    for (int row = 1; row <= report.count(); ++row) {
        QString text = report.subItem(row, 2) + "|" + report.subItem(row, 3) + "|" + report.subItem(row, 4);
        // The server cell sets the colour that the other two must share; a colour other than pure
        // red or green adds no mark and so fails the comparison.
        const QColor colour = report.subItemColor(row, 2);
        EXPECT_EQ(report.subItemColor(row, 3), colour);
        EXPECT_EQ(report.subItemColor(row, 4), colour);
        seen << text + (colour == QColor(255, 0, 0) ? "!" : colour == QColor(0, 255, 0) ? "+" : "");
    }
    EXPECT_EQ(seen, GetParam().rows);
    // Holds for AllOff too: the filters decide which rows are added, not which services are
    // checked.
    EXPECT_EQ(icmp().echoes() - echoes, 5) << "one ping per watched service";
    EXPECT_EQ(Form4::get().ListView1->count(), 0) << "a report pass adds no pop-up rows";
    EXPECT_FALSE(Form4::get().isVisible());
    EXPECT_EQ(newLogLines().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Filters, ReportFilterTest, ::testing::ValuesIn(FilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImmediateTest, ReportRowHasSevenCells)
{
    Form1& f = startWatchingBoth();
    ReportList& report = *reportWindow().ListView1;
    globals().settings.reporterrors = false;
    globals().settings.reportrunning = false;
    globals().settings.reportnotrunning = true;
    globals().report.reportactive = true;
    f.triggerimmediate();
    globals().report.reportactive = false;
    ASSERT_EQ(report.count(), 2);
    const std::int64_t now = tp().clock().localNowMs();
    // Dfs has two actions and three empty ones, which leaves nine spaces at the end of the sixth
    // cell; the seventh cell is a single space.
    EXPECT_EQ(rowText(report, 1, 7), DateText::date(now) + "|" + DateText::time(now) +
                                         "|SRV-A|Dfs|Stopped|Alert   Restart Service         | ");
}

TEST_F(ImmediateTest, CheckNowPausesTheReportTimerAndRestoresItsState)
{
    Form1& f = startWatchingBoth();
    WindowTimer& reportTimer = *reportWindow().Timer1;
    std::vector<bool> duringCheck;
    tp().events().setHook([&](int) { duringCheck.push_back(reportTimer.Enabled()); });

    // Starting with true shows that the timer is paused and resumed, starting with false that the
    // check does not switch it on.
    for (const bool before : {true, false}) {
        reportTimer.setEnabled(before);
        duringCheck.clear();
        f.Command9->click();
        EXPECT_EQ(reportTimer.Enabled(), before);
        // Without a single sample the count of zero below would prove nothing.
        ASSERT_FALSE(duringCheck.empty());
        EXPECT_EQ(std::count(duringCheck.begin(), duringCheck.end(), true), 0) << "the timer ran during the check";
    }
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    tp().events().setHook({});
}

} // namespace
} // namespace wl::testing
