/*
 * Interrupts scheduled and Check Now traversals from inside, at the points where they let window
 * messages run, and expects the results of a traversal left alone. A hook starts the work chosen
 * by the parameter's bits and records whether TraversalGuard is running there. The tests then
 * compare pings, log lines, pop-up rows and the shared check context. The hook has to go before a
 * test lets timers run again, or that run would be interrupted too.
 */
#include "monitoring/MonitoringFixture.h"

#include "monitoring/TraversalGuard.h"

namespace wl::testing {
namespace {

constexpr std::int64_t Minute = 60000;

// What runs at a point where a check lets window messages run.
enum Injection : unsigned {
    DueTick = 1,    // the scheduler's tick, with the next scan due
    CheckNow = 2,   // a click on "&Check Services Now..."
    ReportPass = 4, // a pass of the report cycle
    Listing = 8,    // a handler that writes the check context (the services listing leaves its key name there)
};

struct InjectionCase {
    const char* name;
    unsigned injections;
    friend void PrintTo(const InjectionCase& c, std::ostream* os) { *os << c.name; }
};

// One bit per case shows which intruder disturbs a traversal; Everything sets all four, 1 + 2 + 4
// + 8 = 15, so that they also meet each other at one point.
const InjectionCase InjectionCases[] = {
    {"DueTick", DueTick},
    {"CheckNow", CheckNow},
    {"ReportPass", ReportPass},
    {"Listing", Listing},
    {"Everything", DueTick | CheckNow | ReportPass | Listing},
};

class GuardTest : public MonitoringFixture, public ::testing::WithParamInterface<InjectionCase> {
protected:
    Form1& startWatching()
    {
        Form1& f = startThenConfigure({{"SRV-A", {"Dfs;Dfs;Alert;Restart Service;Net Message Send to: OPERATOR;;;"}},
                                       {"SRV-B", {"W3SVC;W3SVC;;;;;;"}}});
        m_report = reportWindow().ListView1;
        // With all three filters on, a report pass that got through would add rows, so an empty
        // report list shows that none did.
        globals().settings.reporterrors = true;
        globals().settings.reportrunning = true;
        globals().settings.reportnotrunning = true;
        m_computers = readFile("Computers");
        // Only the traversals ping: the reachability timer would ping the pane when the clock moves on.
        f.Timer9->setEnabled(false);
        return f;
    }

    // Runs the injections at every point where messages are let run, once each per point.
    void injectAtEveryPoint(Form1& f)
    {
        tp().events().setHook([this, &f](int) {
            // An injected handler may let messages run itself; without this return the hook would
            // nest and count points that are not the traversal's own.
            if (m_injecting)
                return;
            m_injecting = true;
            ++m_points;
            m_runningSeen = m_runningSeen && TraversalGuard::running();
            const unsigned what = GetParam().injections;
            if (what & DueTick) {
                // The traversal has outlasted the interval: the tick finds the scan due.
                tp().clock().advance(31 * Minute);
                // Read just before the tick, which must leave the time unchanged so that the scan
                // stays due.
                m_plannedScan = f.nextscantime;
                f.Timer5_Timer();
                EXPECT_EQ(f.nextscantime, m_plannedScan) << "the waiting scan lost its time";
            }
            if (what & CheckNow)
                f.Command9->click();
            if (what & ReportPass) {
                globals().report.reportactive = true;
                f.triggerimmediate();
                globals().report.reportactive = false;
            }
            // The server, key and state match no configured service, so a traversal that took them
            // over after this point would show them in its log or rows.
            if (what & Listing) {
                CheckContext& c = globals().check;
                c.checkserver = "SRV-OTHER";
                c.checkservicekey = "Other";
                c.checkstate = "Other";
                c.lasterror = "Other";
                c.action1 = c.action2 = c.action3 = c.action4 = c.action5 = "Alert";
            }
            m_injecting = false;
        });
    }

    void expectComputersIntact()
    {
        EXPECT_EQ(readFile("Computers"), m_computers);
        ListBox& monitored = *Form2::get().List3;
        ASSERT_EQ(monitored.ListCount(), 2);
        EXPECT_EQ(monitored.List(0), "SRV-A");
        EXPECT_EQ(monitored.List(1), "SRV-B");
    }

    ReportList* m_report = nullptr;
    QByteArray m_computers;
    std::optional<std::int64_t> m_plannedScan;
    int m_points = 0;
    // Once a point finds no running guard this stays false. With no points at all it would stay
    // true, so the tests also demand a least number of points.
    bool m_runningSeen = true;
    bool m_injecting = false;
};

TEST_P(GuardTest, ScheduledTraversalRunsAloneAndItsActionsSeeTheirCheck)
{
    Form1& f = startWatching();
    injectAtEveryPoint(f);
    const int echoes = icmp().echoes();

    f.checkintervall("30");
    tp().events().setHook({});

    EXPECT_GE(m_points, 3) << "two points in the check, one in the restart";
    EXPECT_TRUE(m_runningSeen);
    EXPECT_FALSE(TraversalGuard::running());
    EXPECT_EQ(icmp().echoes() - echoes, 2) << "a nested traversal pinged";
    EXPECT_EQ(newLogFields(),
              (QStringList{"\tSRV-A\tDfs\tStopped", "Alert activated", "Attemp to restart service : Dfs Successfull",
                           "The Net Message was successfully sent to OPERATOR.", "\tSRV-B\tW3SVC\tRunning"}));
    ASSERT_EQ(sim().sentMessages().size(), 1u);
    EXPECT_EQ(sim().sentMessages()[0].text, "Wardline:  On  SRV-A  the service Dfs is Stopped");
    Form4& popup = Form4::get();
    EXPECT_EQ(popup.Label2->text(), "Failed Services :");
    ASSERT_EQ(popup.ListView1->count(), 1);
    EXPECT_EQ(popup.ListView1->subItem(1, 2) + "|" + popup.ListView1->subItem(1, 3), "SRV-A|Dfs");
    EXPECT_EQ(m_report->count(), 0) << "a report pass ran inside the traversal";
    expectComputersIntact();
    // The last check was W3SVC on SRV-B, which has no actions; the empty action1 shows that the
    // "Alert" written by Listing did not outlive the traversal.
    const CheckContext& c = globals().check;
    EXPECT_EQ(c.checkserver, "SRV-B");
    EXPECT_EQ(c.checkservicekey, "W3SVC");
    EXPECT_EQ(c.checkstate, "Running");
    EXPECT_EQ(c.action1, "");

    if (GetParam().injections & DueTick) {
        // The scan that fell due during the traversal runs at the next tick.
        markLog();
        // The hook is gone, so this scan runs undisturbed. Dfs is now Running because the first
        // traversal's restart action started it.
        tp().timers().runFor(1000);
        EXPECT_EQ(newLogFields().first(), "\tSRV-A\tDfs\tRunning");
    }
}

TEST_P(GuardTest, CheckNowRunsAloneAndItsRowsSeeTheirCheck)
{
    Form1& f = startWatching();
    injectAtEveryPoint(f);
    const int echoes = icmp().echoes();

    f.Command9->click();
    tp().events().setHook({});

    EXPECT_GE(m_points, 4) << "two points in each of the two checks";
    EXPECT_TRUE(m_runningSeen);
    EXPECT_FALSE(globals().console.checknowrunning);
    EXPECT_EQ(icmp().echoes() - echoes, 2) << "a nested traversal pinged";
    if (GetParam().injections & DueTick) {
        // Check Now writes no log lines itself, so any line would come from a scheduled run.
        EXPECT_EQ(newLogLines().size(), 0) << "a scheduled run started inside";
    }
    Form4& popup = Form4::get();
    EXPECT_EQ(popup.Label2->text(), "All Services to be monitored :");
    ASSERT_EQ(popup.ListView1->count(), 2);
    // The first two cells are cut off, leaving the row from the server on. The five actions are
    // joined by three spaces: two empty ones leave six spaces at the end here, five empty ones
    // leave twelve in the next row.
    EXPECT_EQ(rowText(*popup.ListView1, 1, 6).section('|', 2),
              "SRV-A|Dfs|Stopped|Alert   Restart Service   Net Message Send to: OPERATOR      ");
    EXPECT_EQ(rowText(*popup.ListView1, 2, 6).section('|', 2), "SRV-B|W3SVC|Running|            ");
    EXPECT_EQ(m_report->count(), 0) << "a report pass ran inside the traversal";
    EXPECT_FALSE(f.Timer6->Enabled()) << "an action ran";
    expectComputersIntact();
}

INSTANTIATE_TEST_SUITE_P(Injections, GuardTest, ::testing::ValuesIn(InjectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TraversalGuardTest, OnlyTheOutermostGuardEndsTheTraversal)
{
    EXPECT_FALSE(TraversalGuard::running());
    {
        TraversalGuard outer;
        {
            TraversalGuard inner;
            EXPECT_TRUE(TraversalGuard::running());
        }
        // The inner guard has ended here; a plain flag cleared by each guard would already read
        // false while the outer one still holds.
        EXPECT_TRUE(TraversalGuard::running());
    }
    EXPECT_FALSE(TraversalGuard::running());
}

} // namespace
} // namespace wl::testing
