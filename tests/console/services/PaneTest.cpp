/*
 * Drives the main window's services pane against a simulated network and checks both what the pane
 * shows and which service-manager calls it made. Tests begin with startOn, which writes the server
 * list, starts the program, sets the current server and empties the call record; many then click
 * Command2 to list the services and use clickRow to choose one. Expected boxes and pop-up answers
 * are queued before the action that raises them. Time moves only through runFor, so a test decides
 * when the poll (Timer1) and the button synchronisation (Timer2) tick, or it calls the handler
 * itself.
 */
#include "services/ServicesFixture.h"

#include "platform/scripted/ScriptedDialogs.h"

namespace wl::test {
namespace {

using Call = ScriptedScm::Call;
using Fault = ScriptedScm::Fault;

class PaneTest : public ServicesFixture {
protected:
    // Whether the last pop-up menu offered "Monitor Service" enabled.
    bool monitorEntryEnabled()
    {
        const auto& calls = tp().dialogs().calls();
        EXPECT_FALSE(calls.empty());
        // Only the last recorded dialog is searched, so an earlier pop-up cannot satisfy the
        // check.
        for (const auto& entry : calls.back().menu) {
            if (entry.text == "Monitor Service")
                return entry.enabled;
        }
        // A missing entry must fail by itself: the false returned below would otherwise pass for a
        // disabled entry in tests that expect one.
        ADD_FAILURE() << "no Monitor Service entry";
        return false;
    }
};

// With no servers the listing stops at the message. The row added by hand survives, but the
// dependents list is already emptied by then, and no manager is asked.
TEST_F(PaneTest, ListButtonWithAnEmptyServersPane)
{
    Form1& f = startOn("SRV-FILE01", {});
    f.ListView1->addItem("kept", 1);
    f.List2->AddItem("dependent");
    expectBox("No servers listet, please add servers to be monitored");
    f.Command2->click();
    expectStyles({64});
    EXPECT_EQ(rows(*f.ListView1), QStringList{"kept|1"});
    EXPECT_EQ(f.List2->ListCount(), 0);
    EXPECT_TRUE(scm().calls().empty());
}

TEST_F(PaneTest, UnreachableServerIsRefused)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    // Fills the details and the dependents, so that the refusal has something to empty.
    clickRow(f, 4);
    Form2::get().List1->AddItem("Browser Service");
    f.Timer1->setEnabled(true);
    f.Text1->setText("SRV-DOWN");
    // Changing Text1 stops the poll, so it is enabled again; otherwise the check below could not
    // show that the refusal stops it.
    f.Timer1->setEnabled(true);
    scm().clearCalls();
    expectBox("Selected Server is not available, can not show Services !");
    f.Command6->click();

    expectStyles({64});
    EXPECT_EQ(f.ListView1->count(), 0);
    EXPECT_EQ(f.List2->ListCount(), 0);
    EXPECT_EQ(f.Label1->text(), QString("Services:"));
    EXPECT_EQ(details(f), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(Form2::get().List1->ListCount(), 0);
    EXPECT_EQ(Form2::get().ListView1->count(), 0);
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_FALSE(globals().console.showallservices);
    // The record was emptied just before the click, so the refusal is reached without a single
    // service-manager call.
    EXPECT_TRUE(scm().calls().empty());
}

// WARDSTATION is not among the six servers of the default pane. The list button goes by the
// current server and does not require it to be in the pane.
TEST_F(PaneTest, ServerMissingFromThePaneIsListed)
{
    Form1& f = startOn("WARDSTATION");
    f.Command2->click();
    EXPECT_EQ(rows(*f.ListView1), (QStringList{"EventLog Service|1", "Spooler Service|1"}));
}

TEST_F(PaneTest, RowClickShowsDetailsAndDependents)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    clickRow(f, 4);
    EXPECT_EQ(details(f),
              (QStringList{"RPCSS", "Running", "Automatic", "LocalSystem", "C:\\WINNT\\system32\\RPCSS.exe"}));
    EXPECT_EQ(entries(*f.List2), (QStringList{"Browser Service", "LanmanServer Service"}));
    EXPECT_EQ(globals().console.selecteditemtext, QString("RPCSS Service"));
    // The same row is kept in two ways: selectedserviceitem counts from 1 and selectedindex from
    // 0, so row 4 gives 4 and 3.
    EXPECT_EQ(globals().console.selectedserviceitem, 4);
    EXPECT_EQ(f.selectedindex, 3);
    EXPECT_EQ(f.ListView1->toolTip(), QString("RPCSS Service"));
    // Mouse-down and click each refresh.
    EXPECT_EQ(scm().calls(Call::EnumDependentServices).size(), 4u);
}

TEST_F(PaneTest, FailedDetailsSkipTheNextRefreshOnce)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    f.ListView1->selectItem(2);
    // Set by hand in place of a real failure. The next click uses the flag up instead of asking
    // the manager.
    f.scmopenfailed = true;
    scm().clearCalls();
    f.ListView1_Click();
    EXPECT_TRUE(scm().calls().empty());
    EXPECT_FALSE(f.scmopenfailed);
    // The skipped click still records the chosen row; only the refresh of the details is left out.
    EXPECT_EQ(globals().console.selectedserviceitem, 2);
    // With the flag down again, the same click loads the details of row 2.
    f.ListView1_Click();
    EXPECT_EQ(f.Text3->Text(), QString("Dfs"));
}

TEST_F(PaneTest, RightClickOnAnEmptyPane)
{
    Form1& f = startOn("SRV-FILE01");
    // The pop-up is answered with no choice, so the test looks only at what the menu offered.
    tp().dialogs().queuePopup(std::nullopt);
    f.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_FALSE(monitorEntryEnabled());
}

TEST_F(PaneTest, RightClickWithoutASelectedRow)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    f.ListView1->selectItem(3);
    // Selecting and then clearing leaves a filled list without a selection. That case gets a
    // message and no menu, unlike the empty list, which still gets its menu.
    f.ListView1->clearSelection();
    expectBox("Please select an Item ");
    f.ListView1_MouseDown(2, 0, 0, 0);
    expectStyles({64});
    EXPECT_TRUE(tp().dialogs().calls().empty());
}

TEST_F(PaneTest, RightClickOnARowOffersTheMenu)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    f.ListView1->selectItem(3);
    tp().dialogs().queuePopup(std::nullopt);
    f.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_TRUE(monitorEntryEnabled());
    // The right mouse-down alone loads the row's details; no click handler has run here.
    EXPECT_EQ(f.Text3->Text(), QString("LanmanServer"));
}

TEST_F(PaneTest, ContextMenuStopsTheChosenService)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    clickRow(f, 1);
    // Lets the button synchronisation run, so that the stop commands match the running service
    // before the menu opens.
    tp().timers().runFor(100);
    // Answering No ends the action at the question. That one box is enough to show that the menu
    // entry leads to the stop command.
    tp().msg().expect("Are you sure you want to stop the  Browser  Service  on Computer  SRV-FILE01 ?        ", No);
    tp().dialogs().queuePopup(QString("Stop Service"));
    f.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
}

TEST_F(PaneTest, DependentClick)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    clickRow(f, 4);
    scm().clearCalls();
    // List2 counts from 0, so index 1 is "LanmanServer Service". The pane counts its rows from 1
    // and moves to row 3, where that service stands.
    f.List2->setListIndex(1);
    EXPECT_EQ(f.ListView1->selectedIndex(), 3);
    EXPECT_EQ(f.Text3->Text(), QString("LanmanServer"));
    EXPECT_EQ(f.Text4->Text(), QString("Running"));
    EXPECT_EQ(f.List2->toolTip(), QString("LanmanServer Service"));
    // The dependents list still shows those of the service chosen before.
    EXPECT_EQ(entries(*f.List2), (QStringList{"Browser Service", "LanmanServer Service"}));
    EXPECT_TRUE(scm().calls(Call::EnumDependentServices).empty());
}

// The placeholder text is an ordinary list entry and can be clicked. It must not be looked up as a
// service, so the details of Dfs stay and no call is made.
TEST_F(PaneTest, ClickOnNoDependentsDoesNothing)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    clickRow(f, 2);
    ASSERT_EQ(entries(*f.List2), QStringList{"No Dependent Services Running"});
    scm().clearCalls();
    f.List2->setListIndex(0);
    EXPECT_TRUE(scm().calls().empty());
    EXPECT_EQ(f.Text3->Text(), QString("Dfs"));
}

TEST_F(PaneTest, CurrentServerBoxIsUpperCasedAndStopsThePoll)
{
    Form1& f = startOn("SRV-FILE01");
    f.Timer1->setEnabled(true);
    f.Text1->setText("srv-one");
    EXPECT_EQ(f.Text1->Text(), QString("SRV-ONE"));
    // "srv-one" has 7 characters: the cursor stays at the end after the text is replaced by its
    // upper-case form, so typing can go on.
    EXPECT_EQ(f.Text1->cursorPosition(), 7);
    EXPECT_FALSE(f.Timer1->Enabled());
    // Enabled again to show that a change of the service name in Text3 stops the poll as well.
    f.Timer1->setEnabled(true);
    f.Text3->setText("Dfs");
    EXPECT_FALSE(f.Timer1->Enabled());
}

// One row of the table: the texts put into Text1, Text3 and Text4, and whether the start and stop
// commands must be enabled afterwards.
struct SyncCase {
    const char* name;
    const char* server;
    const char* service;
    const char* state;
    bool start;
    bool stop;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // the raw bytes of the struct.
    friend void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonSyncTest : public PaneTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(ButtonSyncTest, FollowsTheShownState)
{
    const SyncCase& c = GetParam();
    Form1& f = startOn("SRV-FILE01");
    // Before: start disabled, stop enabled, so "unchanged" shows.
    f.Command1->setEnabled(false);
    f.mnustartservice->setEnabled(false);
    f.Command5->setEnabled(true);
    f.mnustopservice->setEnabled(true);
    f.Text1->setText(c.server);
    f.Text3->setText(c.service);
    f.Text4->setText(c.state);
    // Called directly, so exactly one synchronisation works on the texts set above.
    f.Timer2_Timer();
    EXPECT_EQ(f.Command1->isEnabled(), c.start);
    EXPECT_EQ(f.mnustartservice->isEnabled(), c.start);
    EXPECT_EQ(f.Command5->isEnabled(), c.stop);
    EXPECT_EQ(f.mnustopservice->isEnabled(), c.stop);
}

// The starting values are start off and stop on. Stopped turns both around, while Running, Paused
// and Pending end where they began. An empty server or service switches both off even though the
// shown state is "Stopped", so that check outranks the state.
INSTANTIATE_TEST_SUITE_P(States, ButtonSyncTest,
                         ::testing::Values(SyncCase{"Running", "SRV-FILE01", "Dfs", "Running", false, true},
                                           SyncCase{"Stopped", "SRV-FILE01", "Dfs", "Stopped", true, false},
                                           SyncCase{"Paused", "SRV-FILE01", "Dfs", "Paused", false, true},
                                           SyncCase{"Pending", "SRV-FILE01", "Dfs", "In process of being stopped",
                                                    false, true},
                                           SyncCase{"NoServer", "", "Dfs", "Stopped", false, false},
                                           SyncCase{"NoService", "SRV-FILE01", "", "Stopped", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, TrayMaximizeFollowsTheWindow)
{
    Form1& f = startOn("SRV-FILE01");
    f.Timer2_Timer();
    EXPECT_FALSE(f.mnuTrayMaximize->isEnabled());
    f.Hide();
    // The menu entry does not react to Hide itself; it changes at the next synchronisation.
    f.Timer2_Timer();
    EXPECT_TRUE(f.mnuTrayMaximize->isEnabled());
}

// A poll tick while the box of the previous one is open does nothing: the boxes never stack.
TEST_F(PaneTest, PollDoesNotStackMessageBoxes)
{
    Form1& f = startOn("SRV-FILE01");
    f.Text3->setText("Nothing");
    f.Timer1->setEnabled(true);
    // The callback runs while the box is open and lets three further poll intervals pass. A tick
    // that did not hold back would raise a second box, and the count below would not be 1.
    tp().msg().expect("Open Service failed.   Error  1060", OK, [this] { tp().timers().runFor(3000); });
    tp().timers().runFor(1000);
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(f.Text4->Text(), QString());
    EXPECT_EQ(sim().openHandleCount(), 0u);
    // The failure is reported again at a later tick.
    tp().msg().expect("Open Service failed.   Error  1060", OK);
    tp().timers().runFor(1000);
    EXPECT_EQ(tp().msg().boxes().size(), 2u);
    EXPECT_TRUE(f.Timer1->Enabled());
}

TEST_F(PaneTest, PollReportsAManagerItCannotOpenAndGoesOn)
{
    Form1& f = startOn("SRV-NOMGR");
    f.Text3->setText("Spooler");
    f.Text4->setText("Running");
    f.Timer1->setEnabled(true);
    // Without a manager the poll still tries to open the service, so one tick raises two boxes, in
    // this order.
    expectBox("Open Service Manager failed.   Error  1722");
    expectBox("Open Service failed.   Error  6");
    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString());
}

TEST_F(PaneTest, PollQueryFailureEmptiesTheState)
{
    Form1& f = startOn("SRV-FILE01");
    f.Text3->setText("Dfs");
    f.Text4->setText("Stopped");
    f.Label10->show();
    f.Timer1->setEnabled(true);
    // Only the next status query fails. The manager and the service are open by then, and both
    // handles must still be closed, as the handle count below checks.
    scm().script(Call::QueryServiceStatus, Fault{5});
    expectBox("Query Service Status failed.   Error  5");
    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString());
    EXPECT_FALSE(f.Label10->isVisibleTo(&f));
    EXPECT_EQ(sim().openHandleCount(), 0u);
    const auto opens = scm().calls(Call::OpenService);
    ASSERT_EQ(opens.size(), 1u);
    // The poll asks for read access only, whereas a start opens the service with
    // SERVICE_ALL_ACCESS.
    EXPECT_EQ(opens[0].access, win32::GENERIC_READ);
}

// The poll changes a row's image only when the selected row is the polled service.
TEST_F(PaneTest, PollLeavesTheImageOfAnotherRow)
{
    Form1& f = startOn("SRV-FILE01");
    f.Command2->click();
    clickRow(f, 2);             // Dfs, stopped
    f.ListView1->selectItem(1); // Browser selected, Dfs still chosen
    f.Timer1->setEnabled(true);
    scm().clearCalls();
    tp().timers().runFor(1000);
    EXPECT_EQ(f.Text4->Text(), QString("Stopped"));
    // Dfs is stopped, which would be image 2. Browser's row keeps image 1, so the polled state was
    // not written to the selected row.
    EXPECT_EQ(f.ListView1->smallIcon(1), 1);
    EXPECT_EQ(f.Text3->Text(), QString("Dfs"));
    // A stopped service normally has its dependents read again at each tick; with another row
    // selected this is left out too.
    EXPECT_TRUE(scm().calls(Call::EnumDependentServices).empty());
}

} // namespace
} // namespace wl::test
