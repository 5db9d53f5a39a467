/*
 * Follows starting and stopping a service from the button, or the method behind it, through the
 * poll to the state shown in the pane. A command sends its request, closes its handles and enables
 * Timer1; the later ticks, one per 1000 ms, read the state and update Text4 and the row's image.
 * Timer2 then sets the buttons from the shown text, which is why tests wait another 100 ms before
 * they check them. Failures come from the simulated network's own state or from faults scripted
 * just before the call.
 */
#include "services/ServicesFixture.h"
#include "support/InputEvents.h"

namespace wl::test {
namespace {

using Call = ScriptedScm::Call;
using Fault = ScriptedScm::Fault;

class StartStopTest : public ServicesFixture {
protected:
    // The file server listed and the given row chosen.
    Form1& chooseOnFileServer(int row)
    {
        Form1& f = startOn("SRV-FILE01");
        f.Command2->click();
        clickRow(f, row);
        // The button synchronisation enables what the chosen service's state allows.
        tp().timers().runFor(100);
        // Drops the calls of the listing and the row click, so the counts in a test cover only its
        // own action.
        scm().clearCalls();
        return f;
    }

    // The double spaces and trailing blanks belong to the program's wording and have to be kept
    // exactly.
    static QString stopQuestion(const QString& service, const QString& server)
    {
        return "Are you sure you want to stop the  " + service + "  Service  on Computer  " + server + " ?        ";
    }
};

TEST_F(StartStopTest, PollFollowsAStartToRunning)
{
    Form1& f = chooseOnFileServer(2); // Dfs, stopped
    ASSERT_EQ(f.Text3->Text(), QString("Dfs"));
    ASSERT_EQ(f.Text4->Text(), QString("Stopped"));

    f.Command1->click();
    EXPECT_TRUE(tp().msg().boxes().empty()); // no question before a start
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_TRUE(f.Label10->isVisibleTo(&f));
    // The command has closed its handles before the first tick; the poll opens its own each time.
    EXPECT_EQ(sim().openHandleCount(), 0u);
    const auto opens = scm().calls(Call::OpenService);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].access, win32::SERVICE_ALL_ACCESS);

    // The first tick finds the start still pending, with image 4; the second finds the service
    // running, with image 1.
    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString("Being Started"));
    EXPECT_EQ(f.ListView1->smallIcon(2), 4);
    EXPECT_FALSE(f.Label10->isVisibleTo(&f));
    EXPECT_TRUE(f.Command1->isEnabled()); // "Being Started" leaves the buttons as they were
    EXPECT_EQ(sim().openHandleCount(), 0u);

    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString("Running"));
    EXPECT_EQ(f.ListView1->smallIcon(2), 1);
    // The next button synchronisation follows the shown state.
    tp().timers().runFor(100);
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_FALSE(f.mnustartservice->isEnabled());
    EXPECT_TRUE(f.Command5->isEnabled());
    EXPECT_TRUE(f.mnustopservice->isEnabled());
    // The poll never stops by itself.
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

// No row is chosen here: the texts in Text1 and Text3 are enough for a start. The failed manager
// open does not end the command, so the service open fails as well, and the poll is enabled all
// the same.
TEST_F(StartStopTest, StartWithoutAManager)
{
    Form1& f = startOn("SRV-NOMGR");
    f.Text3->setText("Spooler");
    expectBox("Open Service Manager failed.   Error  1722");
    expectBox("Error - 6");
    f.Command1_Click();
    expectStyles({0, 0});
    EXPECT_EQ(tp().msg().boxes()[0].title, QString("Wardline"));
    // The second message has its own title, unlike the one before it.
    EXPECT_EQ(tp().msg().boxes()[1].title, QString("Service Manager"));
    EXPECT_TRUE(f.Timer1->Enabled());
}

TEST_F(StartStopTest, StartFailures)
{
    Form1& f = chooseOnFileServer(1); // Browser, running
    expectBox("Error - 1056");
    f.servstart();
    // Queued after the first start, which would otherwise have used the fault up.
    scm().script(Call::QueryServiceStatus, Fault{5});
    expectBox("Query Service Status failed.   Error  5");
    f.servstart();
    // Only the first start got as far as StartService. The second ended at its status query, which
    // comes before it.
    EXPECT_TRUE(scm().calls(Call::StartService).size() == 1u);
    for (const auto& box : tp().msg().boxes())
        EXPECT_EQ(box.title, QString("Wardline"));
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

TEST_F(StartStopTest, StopAnsweredNoStopsNothing)
{
    Form1& f = chooseOnFileServer(1);
    expectBox(stopQuestion("Browser", "SRV-FILE01"), No);
    f.Command5->click();
    expectStyles({36});
    EXPECT_FALSE(f.Label10->isVisibleTo(&f));
    EXPECT_FALSE(f.Timer1->Enabled());
    // The question comes before any contact with the manager, so No leaves the record empty.
    EXPECT_TRUE(scm().calls().empty());
}

TEST_F(StartStopTest, PollFollowsAStopAndRefreshesTheStoppedService)
{
    Form1& f = chooseOnFileServer(1); // Browser: nothing depends on it
    expectBox(stopQuestion("Browser", "SRV-FILE01"), Yes);
    f.Command5->click();
    const auto controls = scm().calls(Call::ControlService);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].filter, win32::SERVICE_CONTROL_STOP);
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_TRUE(f.Label10->isVisibleTo(&f)); // until the poll's first tick

    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString("In process of being stopped"));
    EXPECT_EQ(f.ListView1->smallIcon(1), 5);
    EXPECT_FALSE(f.Label10->isVisibleTo(&f));

    // Emptied by hand, so the placeholder found below can only come from the next tick.
    f.List2->Clear();
    scm().clearCalls();
    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString("Stopped"));
    EXPECT_EQ(f.ListView1->smallIcon(1), 2);
    // A stopped service gets its details and dependents afresh on every tick.
    EXPECT_EQ(entries(*f.List2), QStringList{"No Dependent Services Running"});
    // Browser has no dependents, so a single enumeration call is enough for the refresh.
    EXPECT_EQ(scm().calls(Call::EnumDependentServices).size(), 1u);
    tp().timers().runFor(100);
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_FALSE(f.Command5->isEnabled());
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

// Browser and LanmanServer depend on RPCSS and are running, so even after Yes the stop is refused
// with a second box. The poll tick then confirms that the service still runs and its image is
// unchanged.
TEST_F(StartStopTest, StopWithRunningDependents)
{
    Form1& f = chooseOnFileServer(4); // RPCSS
    expectBox(stopQuestion("RPCSS", "SRV-FILE01"), Yes);
    expectBox("Dependent Services are running ! Dependent Services must be stopped first !");
    f.Command5_Click();
    expectStyles({36, 48});
    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString("Running"));
    EXPECT_EQ(f.ListView1->smallIcon(4), 1);
}

// Three ways to fail: a service that is already stopped, a name that does not exist, and a status
// query that fails. Each gives one box and leaves no handle open.
TEST_F(StartStopTest, StopFailures)
{
    Form1& f = chooseOnFileServer(2); // Dfs, stopped
    expectBox("Control Service failed.   Error  1062");
    f.servstop("Dfs");
    expectBox("Open Service failed.   Error  1060");
    f.servstop("Nothing");
    // servstop queries the status before it sends the control, so queued any earlier this fault
    // would be used up by the first call.
    scm().script(Call::QueryServiceStatus, Fault{5});
    expectBox("Query Service Status failed.   Error  5");
    f.servstop("Dfs");
    expectStyles({0, 0, 0});
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

TEST_F(StartStopTest, StopDependentsWordsEveryFailureAlike)
{
    Form1& f = chooseOnFileServer(4);
    const int pumped = tp().events().calls();
    expectBox("Control Service failed.   Error  1051");
    f.stopdependents("RPCSS");
    scm().script(Call::QueryServiceStatus, Fault{5});
    // A failed query is worded differently here than in servstop, which names the step that
    // failed.
    expectBox("Error - 5");
    f.stopdependents("RPCSS");
    // Neither failure adds to the event count taken at the start.
    EXPECT_EQ(tp().events().calls(), pumped);
}

// The whole path with real mouse events instead of direct handler calls: list, choose Dfs, start
// it, stop it.
TEST_F(StartStopTest, TheMouseListsChoosesStartsAndStopsAService)
{
    using wl::testing::click;
    using wl::testing::mouse;
    Form1& f = startOn("SRV-FILE01");
    click(f.Command2);
    ASSERT_EQ(f.ListView1->count(), 4);
    QWidget* rows = f.ListView1->viewport();
    // topLevelItem counts from 0, so 1 is row 2, Dfs. visualItemRect gives viewport coordinates,
    // which is why the events go to the viewport and not to the list itself.
    const QPoint dfs = f.ListView1->visualItemRect(f.ListView1->topLevelItem(1)).center();
    mouse(rows, QEvent::MouseButtonPress, dfs, Qt::LeftButton);
    mouse(rows, QEvent::MouseButtonRelease, dfs, Qt::LeftButton);
    EXPECT_EQ(details(f), (QStringList{"Dfs", "Stopped", "Automatic", "LocalSystem", "C:\\WINNT\\system32\\Dfs.exe"}));
    EXPECT_EQ(entries(*f.List2), QStringList{"No Dependent Services Running"});
    tp().timers().runFor(100);
    ASSERT_TRUE(f.Command1->isEnabled());

    click(f.Command1);
    // Two ticks: one shows the pending state, the next the final one. The stop below needs the
    // same time.
    tp().timers().runFor(2000);
    EXPECT_EQ(f.Text4->Text(), QString("Running"));
    EXPECT_EQ(f.ListView1->smallIcon(2), 1);
    tp().timers().runFor(100);
    ASSERT_TRUE(f.Command5->isEnabled());

    expectBox(stopQuestion("Dfs", "SRV-FILE01"), Yes);
    click(f.Command5);
    tp().timers().runFor(2000);
    EXPECT_EQ(f.Text4->Text(), QString("Stopped"));
    EXPECT_EQ(f.ListView1->smallIcon(2), 2);
    // The record has not been emptied since startOn, so these counts cover the whole sequence: one
    // start and one stop.
    EXPECT_EQ(scm().calls(Call::StartService).size(), 1u);
    EXPECT_EQ(scm().calls(Call::ControlService).size(), 1u);
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

} // namespace
} // namespace wl::test
