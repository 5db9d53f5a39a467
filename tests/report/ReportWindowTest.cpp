/*
 * Follows the report window (Form9) through its life: loading runs a pass, showing it sorts the
 * rows, menus and keys lead from a row to the main window (Form1) or the server window (Form10),
 * and closing or clearing asks about unsaved rows. Tests queue the answers first, then call the
 * handler or send the input, then read the list, the settings and checkLinks(). List rows count
 * from 1 and list columns from 0, while ListView1_ColumnClick counts columns from 1. Exit hides
 * the window and keeps its cycle going; closing it unloads it and stops the timer.
 */
#include "ReportFixture.h"

#include "common/TextFiles.h"
#include "monitoring/Form10.h"
#include "platform/scripted/ScriptedDialogs.h"

#include <QHeaderView>
#include <QTest>

namespace wl::testing {
namespace {

using platform::ScriptedDialogs;

class ReportWindowTest : public ReportFixture {
protected:
    // The entries of the last pop-up menu as "text" or "text-" when disabled.
    QStringList lastMenu()
    {
        const auto& calls = tp().dialogs().calls();
        // A method that returns a value cannot use ASSERT, so the failure is recorded here and the
        // early return below keeps back() from being called on an empty list.
        EXPECT_FALSE(calls.empty());
        QStringList out;
        if (calls.empty())
            return out;
        for (const ScriptedDialogs::MenuEntry& e : calls.back().menu)
            out << (e.enabled ? e.text : e.text + "-");
        return out;
    }
};

TEST_F(ReportWindowTest, LoadRunsOnePassAndShowsTheStatus)
{
    startWatching();
    // The count is taken before the load, so that the difference is the load's own pass: four
    // echoes, one for each listed service and not one for each server.
    const int echoes = icmp().echoes();
    // get() loads the window without showing it. The rows are therefore still in the order in
    // which the pass added them, server by server.
    Form9& r = Form9::get();

    EXPECT_EQ(rows(r), QStringList({"SRV-A|Spooler|Running", "SRV-A|Dfs|Stopped", "SRV-B|Spooler|Running",
                                    "SRV-B|W3SVC|Running"}));
    EXPECT_EQ(icmp().echoes() - echoes, RowsPerPass);
    ASSERT_EQ(r.ListView1->columnCount(), 7);
    const QStringList headers{
        "Date:", "Time:", "Computer:", "Service:", "State:", "Action if Service fails:", "Acknowledgement:"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(r.ListView1->headerText(c), headers[c]);
    EXPECT_EQ(r.ListView1->subItem(2, 5), "Alert            ") << "empty slots keep their separators";
    // The colour of the computer column carries the state: green for a running service, red for a
    // stopped one.
    EXPECT_EQ(r.ListView1->subItemColor(1, 2), Form9::green());
    EXPECT_EQ(r.ListView1->subItemColor(2, 2), Form9::red());
    // The flag must be down again once the pass has ended.
    EXPECT_FALSE(globals().report.reportactive);
    EXPECT_TRUE(r.Timer1->Enabled());
    EXPECT_EQ(r.Label1->text(), "5");

    // The next pass is due one interval after the load, and the interval is the 5 shown in Label1.
    const std::int64_t next = tp().clock().localNowMs() + 5 * Minute;
    EXPECT_EQ(globals().report.nextreporttime, DateText::dateTime(next));
    EXPECT_EQ(r.Label4->text(), "Next at:  " + DateText::dateTime(next) + " Filter: running not running errors");
    EXPECT_EQ(newLogLines().size(), 0) << "report passes write no job-log lines";
}

struct IntervalCase {
    const char* name;
    const char* stored; // null: empty
    const char* shown;
    friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
};

// The range of 1 to 60 is tested before rounding: "60.4" would round to 60 and "0.6" to 1, yet
// both give 5. Within the range the value is rounded, so "2.6" gives 3. Blanks around a number are
// ignored.
const IntervalCase IntervalCases[] = {
    {"Empty", nullptr, "5"},    {"One", "1", "1"},         {"Sixty", "60", "60"},     {"Rounded", "2.6", "3"},
    {"Above", "90", "5"},       {"JustAbove", "60.4", "5"}, {"Zero", "0", "5"},       {"BelowOne", "0.6", "5"},
    {"Negative", "-3", "5"},    {"NotANumber", "abc", "5"}, {"Blanks", " 7 ", "7"},
};

class ReportIntervalTest : public ReportWindowTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(ReportIntervalTest, StoredIntervalSetsBarAndLabel)
{
    startWatching();
    SettingsValues& s = globals().settings;
    // A null entry stands for a setting that was never filled, which is cleared rather than given
    // a text.
    if (GetParam().stored)
        s.reportinterval.setText(GetParam().stored);
    else
        s.reportinterval.clear();
    Form9& r = Form9::get();
    EXPECT_EQ(r.Label1->text(), GetParam().shown);
    // The bar holds the interval negated, so 3 minutes is -3.
    EXPECT_EQ(r.VScroll1->value(), -QString(GetParam().shown).toInt());
    // The corrected value is also written back to the setting, so a stored "2.6" reads "3" after
    // the load.
    EXPECT_EQ(s.reportinterval.text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Stored, ReportIntervalTest, ::testing::ValuesIn(IntervalCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SortColumnCase {
    const char* name;
    const char* stored;
    int column; // the column the rows are sorted by
    friend void PrintTo(const SortColumnCase& c, std::ostream* os) { *os << c.name; }
};

// The seven columns are 0 to 6. A stored value outside them, or one that is no number, falls back
// to column 1, so "7" and "-1" both sort by time.
const SortColumnCase SortColumnCases[] = {
    {"Date", "0", 0},       {"Service", "3", 3},    {"Last", "6", 6},      {"Above", "7", 1},
    {"Negative", "-1", 1},  {"NotANumber", "x", 1}, {"Empty", "", 1},
};

class ReportSortColumnTest : public ReportWindowTest, public ::testing::WithParamInterface<SortColumnCase> {};

TEST_P(ReportSortColumnTest, StoredSortColumnSortsByAColumnOfTheList)
{
    startWatching();
    SettingsValues& s = globals().settings;
    s.sortcolumn.setText(GetParam().stored);
    s.sortascending = false;
    Form9& r = Form9::get();
    // Each column orders the four rows differently, so only the sort column comes out descending.
    r.ListView1->clearRows();
    // Read downwards, each column holds a to d once, in an order no other column has. With "3"
    // stored, the rows stay as entered, since column 3 already reads d, c, b, a, while column 0
    // reads a, b, c, d and so must not count as descending.
    r.ListView1->addRow({"a", "b", "c", "d", "a", "b", "c"}, Form9::green());
    r.ListView1->addRow({"b", "a", "d", "c", "c", "d", "a"}, Form9::green());
    r.ListView1->addRow({"c", "d", "a", "b", "b", "a", "d"}, Form9::green());
    r.ListView1->addRow({"d", "c", "b", "a", "d", "c", "b"}, Form9::green());
    // Showing the window is what sorts the rows, so they have to be in the list before this call.
    r.Show();
    for (int column = 0; column < 7; ++column) {
        bool descending = true;
        // Each row from the second on must be strictly smaller than the one above it.
        for (int row = 2; row <= 4; ++row)
            descending = descending && r.ListView1->subItem(row - 1, column) > r.ListView1->subItem(row, column);
        // Comparing both ways makes the test fail when the right column is unsorted and also when
        // a wrong one is sorted.
        EXPECT_EQ(descending, column == GetParam().column) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, ReportSortColumnTest, ::testing::ValuesIn(SortColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportWindowTest, LoadWithoutServicesSaysSoAndKeepsItsTimer)
{
    // start() alone configures no services, and the Computers file below names a server without
    // adding any.
    start();
    writeFile("Computers", "\r\nSRV-A\r\n");
    // The box must be expected before get(), because the pass that shows it runs during the load.
    tp().msg().expect(NoServicesText, platform::mb::OK);
    Form9& r = Form9::get();
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Exclamation);
    EXPECT_EQ(tp().msg().boxes()[0].title, "Wardline");
    EXPECT_EQ(r.ListView1->count(), 0);
    // The message does not stop the cycle.
    EXPECT_TRUE(r.Timer1->Enabled());
}

TEST_F(ReportWindowTest, ActivationSortsAndStoresTheGeometry)
{
    startWatching();
    SettingsValues& s = globals().settings;
    // Order and column are set before the window is loaded and shown, because that is when they
    // are applied.
    s.sortascending = false;
    s.sortcolumn.setText("3"); // Service:
    Form9& r = showReport();
    EXPECT_TRUE(r.Option2->isChecked());
    // Descending by service puts W3SVC first and Dfs last. The two Spooler rows are equal and keep
    // their earlier order, SRV-A before SRV-B.
    EXPECT_EQ(rows(r), QStringList({"SRV-B|W3SVC|Running", "SRV-A|Spooler|Running", "SRV-B|Spooler|Running",
                                    "SRV-A|Dfs|Stopped"}));
    EXPECT_EQ(s.reportwidth.value(), r.Width());
    EXPECT_EQ(s.reportheight.value(), r.Height());
}

TEST_F(ReportWindowTest, ColumnClickSortsWithTheChosenOrderAndPausesNothingForGood)
{
    startWatching();
    Form9& r = showReport();
    r.Option2->click();
    EXPECT_FALSE(globals().settings.sortascending);

    // Sorting must leave the timer as it found it, so a stopped timer must not be started by a
    // column click.
    for (const bool timerOn : {true, false}) {
        r.Timer1->setEnabled(timerOn);
        r.ListView1_ColumnClick(5); // State:
        EXPECT_EQ(r.Timer1->Enabled(), timerOn);
    }
    // The handler got 5, counted from 1, and the setting stores 4, counted from 0.
    EXPECT_EQ(globals().settings.sortcolumn.value(), 4);
    EXPECT_EQ(r.ListView1->subItem(1, 4), "Stopped");

    r.Option1->click();
    // Emitting the header's signal runs the slots a real click would run. Its section counts from
    // 0, so 2 ends up stored as 2, unlike the number passed to ListView1_ColumnClick.
    r.ListView1->header()->sectionClicked(2); // Computer:, by the header itself
    EXPECT_EQ(globals().settings.sortcolumn.value(), 2);
    EXPECT_EQ(r.ListView1->subItem(1, 2), "SRV-A");
    EXPECT_EQ(r.ListView1->subItem(4, 2), "SRV-B");
}

TEST_F(ReportWindowTest, RightClickOffersWhatTheRowAllows)
{
    startWatching();
    Form9& r = showReport();

    // No row selected: the message, no menu.
    tp().msg().expect("Please select an Item ", platform::mb::OK);
    // The first argument is the mouse button: 2 is the right one and 1 the left.
    r.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Information);
    EXPECT_TRUE(tp().dialogs().calls().empty());

    // A failed row: everything offered; acknowledging it turns its computer cyan.
    r.ListView1->selectItem(2);
    // The choice is queued before the click, because the menu is opened and answered inside the
    // handler.
    tp().dialogs().queuePopup(QString("Acknowledge"));
    r.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(lastMenu(), QStringList({"Goto Service...", "Acknowledge", "Properties..."}));
    EXPECT_EQ(r.ListView1->subItemColor(2, 2), Form9::cyan());
    EXPECT_EQ(r.ListView1->subItem(2, 6), "Acknowledged");

    // A running row: no acknowledgement; an acknowledged row keeps the last choice.
    r.ListView1->selectItem(1);
    // An empty answer closes the menu without choosing anything.
    tp().dialogs().queuePopup(std::nullopt);
    r.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(lastMenu(), QStringList({"Goto Service...", "Acknowledge-", "Properties..."}));
    r.ListView1->selectItem(2);
    tp().dialogs().queuePopup(std::nullopt);
    r.ListView1_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(lastMenu(), QStringList({"Goto Service...", "Acknowledge-", "Properties..."}));

    // The left button does nothing; an empty list offers nothing.
    r.ListView1_MouseDown(1, 0, 0, 0);
    r.ListView1->clearRows();
    tp().dialogs().queuePopup(std::nullopt);
    r.ListView1_MouseDown(2, 0, 0, 0);
    // With no rows at all the menu still opens, with every entry disabled. That differs from a
    // filled list without a selection, which gives the message instead.
    EXPECT_EQ(lastMenu(), QStringList({"Goto Service...-", "Acknowledge-", "Properties...-"}));
    // The four menus are those for the failed, the running and the acknowledged row and for the
    // empty list. The click without a selection and the left click opened none.
    EXPECT_EQ(tp().dialogs().calls().size(), 4u);
}

TEST_F(ReportWindowTest, GotoServiceShowsTheRowsServiceInTheMainWindow)
{
    Form1& f = startWatching();
    Form9& r = showReport();
    // The main window is hidden first, so that finding it visible afterwards proves the menu entry
    // showed it.
    f.Hide();
    r.ListView1->selectItem(4); // SRV-B W3SVC
    tp().dialogs().queuePopup(QString("Goto Service..."));
    r.ListView1_MouseDown(2, 0, 0, 0);

    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Text1->Text(), "SRV-B");
    EXPECT_EQ(f.ListView2->text(f.ListView2->selectedIndex()), "SRV-B");
    EXPECT_EQ(f.Text3->Text(), "W3SVC");
    const int row = f.ListView1->selectedIndex();
    // selectedIndex() counts from 1 and gives 0 for no selection, while List3 counts from 0.
    // Without this check a missing selection would ask List3 for item -1.
    ASSERT_GT(row, 0);
    EXPECT_EQ(f.List3->List(row - 1), "W3SVC");
    // The selection is recorded in globals().console as well as in the list, and the two must
    // agree.
    EXPECT_EQ(globals().console.selectedserviceitem, row);
    EXPECT_EQ(globals().console.selecteditemtext, f.ListView1->text(row));
}

TEST_F(ReportWindowTest, PropertiesOpensTheServerWindowForTheRowsComputer)
{
    startWatching();
    Form9& r = showReport();
    r.ListView1->selectItem(4); // SRV-B W3SVC
    tp().dialogs().queuePopup(QString("Properties..."));
    r.ListView1_MouseDown(2, 0, 0, 0);

    // Asked before get(), which would load the window itself and hide a failure.
    ASSERT_TRUE(DefaultInstance<Form10>::isLoaded());
    Form10& p = Form10::get();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.Frame1->title(), "Properties of : SRV-B");
    EXPECT_EQ(p.Text9->Text(), "SRV-B");
}

TEST_F(ReportWindowTest, RowsChosenByKeysAndRightClicksLeadToTheirService)
{
    Form1& f = startWatching();
    Form9& r = showReport();
    ReportList& list = *r.ListView1;
    list.setFocus();
    // The model counts rows from 0, hence row - 1. The click goes to the viewport because that is
    // where Qt's item views take mouse events and what visualRect() measures from. A failed ASSERT
    // leaves only this lambda, not the test.
    auto rightClick = [&](int row) {
        const QRect cell = list.visualRect(list.model()->index(row - 1, 2));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, cell.center());
    };

    // Keys move the selection to the stopped Dfs; a right click on it acknowledges it.
    QTest::keyClick(&list, Qt::Key_Home);
    QTest::keyClick(&list, Qt::Key_Down);
    // Home goes to row 1 and Down to row 2, the stopped Dfs.
    ASSERT_EQ(list.selectedIndex(), 2);
    // The current row and the selected row are separate things in Qt, so both are checked. The
    // last part of this test depends on the two differing.
    ASSERT_TRUE(list.isSelected(2));
    tp().dialogs().queuePopup(QString("Acknowledge"));
    rightClick(2);
    EXPECT_EQ(lastMenu(), QStringList({"Goto Service...", "Acknowledge", "Properties..."}));
    EXPECT_EQ(list.subItemColor(2, 2), Form9::cyan());
    EXPECT_EQ(list.subItem(2, 6), "Acknowledged");

    // Keys on to SRV-B's W3SVC; "Goto Service..." shows it in the main window.
    f.Hide();
    QTest::keyClick(&list, Qt::Key_End);
    ASSERT_EQ(list.selectedIndex(), 4);
    tp().dialogs().queuePopup(QString("Goto Service..."));
    rightClick(4);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Text1->Text(), "SRV-B");
    EXPECT_EQ(f.Text3->Text(), "W3SVC");

    // A right click on another row selects it first; "Properties..." opens its server.
    r.Show();
    tp().dialogs().queuePopup(QString("Properties..."));
    rightClick(1);
    EXPECT_EQ(list.selectedIndex(), 1);
    ASSERT_TRUE(DefaultInstance<Form10>::isLoaded());
    EXPECT_EQ(Form10::get().Text9->Text(), "SRV-A");

    // Ctrl+Space takes the selection off the current row: the menu's entries then do nothing.
    r.Show();
    list.setFocus();
    // In Qt, Ctrl+Space toggles the selection of the current row and leaves it current, so
    // selectedIndex() still gives 1 while isSelected(1) is false.
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(list.selectedIndex(), 1);
    ASSERT_FALSE(list.isSelected(1));
    // Row 1 belongs to SRV-A, so if "Goto Service..." acted on it, this text would change.
    f.Text1->setText("SRV-B");
    // The entries are triggered directly, since a right click would select the row again.
    r.mnuaknowledge->trigger();
    r.mnugotoservice->trigger();
    // An earlier step opened this window, so it is hidden here to make its staying hidden mean
    // something.
    Form10::get().Hide();
    r.mnushowproperties->trigger();
    EXPECT_EQ(list.subItem(1, 6), " ");
    EXPECT_EQ(list.subItemColor(1, 2), Form9::green());
    EXPECT_EQ(f.Text1->Text(), "SRV-B");
    EXPECT_FALSE(Form10::get().isVisible());
    EXPECT_TRUE(tp().msg().boxes().empty());
}

TEST_F(ReportWindowTest, MenuEntriesDoNothingWhenTheListChangedUnderTheMenu)
{
    Form1& f = startWatching();
    // With the count at 10, two passes leave 8 rows in the list, and the third makes 12 and sets
    // off the export.
    exportAutomatically("Export.txt", 10);
    Form9& r = showReport();
    // Kept for the end, to show that "Goto Service..." did not change the current server.
    const QString server = f.Text1->Text();

    // A pass falls due while the menu is open: it brings the list to the count, exports it and empties it.
    for (const char* entry : {"Goto Service...", "Acknowledge", "Properties..."}) {
        // Each round starts from an empty list, so the load's own four rows never reach the file
        // and the rounds count alike.
        r.ListView1->clearRows();
        // The extra second makes sure the timer has passed its due time.
        tp().timers().runFor(5 * Minute + 1000);
        tp().timers().runFor(5 * Minute + 1000);
        ASSERT_EQ(r.ListView1->count(), 2 * RowsPerPass);
        r.ListView1->selectItem(2);
        // The function runs while the menu is open, before the choice comes back. The chosen entry
        // then meets a list in which the selected row 2 is gone.
        tp().dialogs().queuePopup(QString(entry), [&] {
            tp().timers().runFor(5 * Minute + 1000);
            ASSERT_EQ(r.ListView1->count(), 0);
        });
        r.ListView1_MouseDown(2, 0, 0, 0);
    }
    EXPECT_EQ(f.Text1->Text(), server);
    EXPECT_FALSE(DefaultInstance<Form10>::isLoaded());
    EXPECT_TRUE(tp().msg().boxes().empty()) << "no error box";
    // Three rounds of 12 rows make 36, which is 9 times 4. The later exports therefore add to the
    // file instead of replacing it.
    EXPECT_EQ(fileLines("Export.txt").size(), 9 * RowsPerPass);
}

TEST_F(ReportWindowTest, GotoServiceFailuresAreReported)
{
    Form1& f = startWatching();
    Form9& r = showReport();
    const QString error = " Error  91  occured:   Object variable or With block variable not set";

    // A server without an item in the servers pane: it becomes current, then the error.
    r.ListView1->setSubItem(1, 2, "SRV-GONE");
    r.ListView1->selectItem(1);
    // The hourglass is set beforehand, so that the default pointer at the end shows that the
    // failure path resets it.
    r.setMousePointer(pointer::Hourglass);
    tp().msg().expect(error, platform::mb::OK);
    // A double click does the same as "Goto Service...".
    r.ListView1_DblClick();
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Critical);
    EXPECT_EQ(f.Text1->Text(), "SRV-GONE");
    EXPECT_EQ(r.MousePointer(), pointer::Default);

    // A service the server no longer has: its services are listed and none is selected.
    r.ListView1->setSubItem(2, 3, "NoSuchService");
    r.ListView1->selectItem(2);
    r.ListView1_DblClick();
    EXPECT_EQ(f.Text1->Text(), "SRV-A");
    EXPECT_GT(f.ListView1->count(), 0);
    // An index of 0 means no selection. A missing service raises no error box, unlike a missing
    // server, so the count of boxes below stays at 1.
    EXPECT_EQ(f.ListView1->selectedIndex(), 0);
    EXPECT_EQ(tp().msg().boxes().size(), 1u);

    // An empty list: nothing.
    r.ListView1->clearRows();
    r.ListView1_DblClick();
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
}

TEST_F(ReportWindowTest, ExitAsksWhenThereAreRows)
{
    startWatching();
    Form9& r = showReport();

    tp().msg().expect(SaveBeforeClosing, platform::mb::Cancel);
    r.mnuclose_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::YesNoCancel | platform::mb::Question);
    EXPECT_TRUE(r.isVisible());

    // Yes with a cancelled dialog stays; a second Exit asks again, Yes and a file hides.
    tp().msg().expect(SaveBeforeClosing, platform::mb::Yes);
    tp().dialogs().queueSaveFile(std::nullopt);
    r.mnuclose_Click();
    EXPECT_TRUE(r.isVisible());
    // Exit clears the flag after a cancelled save, whereas a plain export leaves it set. If it
    // stayed set, a later question could take the old cancel for its own.
    EXPECT_FALSE(globals().report.exportcancelled);
    tp().msg().expect(SaveBeforeClosing, platform::mb::Yes);
    tp().dialogs().queueSaveFile(filePath("saved.txt"));
    r.mnuclose_Click();
    EXPECT_FALSE(r.isVisible());
    // Exit only hides the window, so it is still loaded.
    EXPECT_TRUE(DefaultInstance<Form9>::isLoaded());
    EXPECT_EQ(fileLines("saved.txt").size(), RowsPerPass);

    // Hidden, the window keeps its rows and its cycle.
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);
    EXPECT_TRUE(r.Timer1->Enabled());
}

TEST_F(ReportWindowTest, ClosedWindowIsTheSameObjectLoadedAfresh)
{
    startWatching();
    Form9& r = showReport();
    r.ListView1->selectItem(2);
    r.mnuaknowledge_Click();
    // The bar's -7 stands for 7 minutes. The settings carry it across the unload, and the label
    // shows 7 after the next load.
    r.VScroll1->setValue(-7);
    tp().msg().expect(SaveBeforeClosing, platform::mb::No);
    r.close();
    ASSERT_FALSE(DefaultInstance<Form9>::isLoaded());
    // The reference stays usable after the unload, because the object itself lives on and only its
    // contents are reset.
    EXPECT_FALSE(r.Timer1->Enabled());
    EXPECT_EQ(r.ListView1->count(), 0);
    EXPECT_FALSE(r.isVisible());

    Form9& again = showReport();
    EXPECT_EQ(&again, &r);
    EXPECT_EQ(again.ListView1->columnCount(), 7);
    EXPECT_EQ(rows(again), QStringList({"SRV-A|Spooler|Running", "SRV-A|Dfs|Stopped", "SRV-B|Spooler|Running",
                                        "SRV-B|W3SVC|Running"}));
    EXPECT_EQ(again.ListView1->subItem(2, 6), " ") << "a fresh row";
    EXPECT_EQ(again.Label1->text(), "7");
    EXPECT_TRUE(again.Timer1->Enabled());
    // The links must point at the list and the timer again after a reload, since unloading sets
    // them to null.
    EXPECT_EQ(checkLinks().reportRows, again.ListView1);
    EXPECT_EQ(checkLinks().reportTimer, again.Timer1);
}

TEST_F(ReportWindowTest, CloseBoxOfAnEmptyListUnloadsWithoutAsking)
{
    startWatching();
    Form9& r = showReport();
    r.ListView1->clearRows();
    r.close();
    EXPECT_FALSE(DefaultInstance<Form9>::isLoaded());
    EXPECT_TRUE(tp().msg().boxes().empty());
    // Cleared links keep a later check from adding rows to the list of an unloaded window.
    EXPECT_EQ(checkLinks().reportRows, nullptr);
    EXPECT_EQ(checkLinks().reportTimer, nullptr);
}

TEST_F(ReportWindowTest, CloseBoxAsksAndCanBeCancelled)
{
    startWatching();
    Form9& r = showReport();
    tp().msg().expect(SaveBeforeClosing, platform::mb::Cancel);
    r.close();
    EXPECT_TRUE(DefaultInstance<Form9>::isLoaded());
    EXPECT_TRUE(r.isVisible());

    tp().msg().expect(SaveBeforeClosing, platform::mb::Yes);
    // Yes followed by a cancelled save must keep the window loaded, or the rows would be lost
    // without having been saved.
    tp().dialogs().queueSaveFile(std::nullopt);
    r.close();
    EXPECT_TRUE(DefaultInstance<Form9>::isLoaded());
    EXPECT_FALSE(globals().report.exportcancelled);

    tp().msg().expect(SaveBeforeClosing, platform::mb::No);
    r.close();
    EXPECT_FALSE(DefaultInstance<Form9>::isLoaded());
}

TEST_F(ReportWindowTest, ClearContentsKeepsRowsThatWereNotSaved)
{
    startWatching();
    Form9& r = showReport();

    tp().msg().expect(SaveBeforeClearing, platform::mb::Yes);
    // A cancelled save dialog counts like Cancel in the question itself: the rows stay.
    tp().dialogs().queueSaveFile(std::nullopt);
    r.mnuclear_Click();
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);

    tp().msg().expect(SaveBeforeClearing, platform::mb::Cancel);
    r.mnuclear_Click();
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);

    tp().msg().expect(SaveBeforeClearing, platform::mb::Yes);
    tp().dialogs().queueSaveFile(filePath("cleared.txt"));
    r.mnuclear_Click();
    EXPECT_EQ(r.ListView1->count(), 0);
    EXPECT_EQ(fileLines("cleared.txt").size(), RowsPerPass);

    r.mnuclear_Click(); // no rows: no question
    // Three questions were asked and answered; the fourth call, on an empty list, added none.
    EXPECT_EQ(tp().msg().boxes().size(), 3u);
}

TEST_F(ReportWindowTest, ClearContentsNoRemovesTheRows)
{
    startWatching();
    Form9& r = showReport();
    tp().msg().expect(SaveBeforeClearing, platform::mb::No);
    r.mnuclear_Click();
    EXPECT_EQ(r.ListView1->count(), 0);
    // Answering No goes straight to removing the rows, without opening a save dialog.
    EXPECT_TRUE(tp().dialogs().calls().empty());
}

TEST_F(ReportWindowTest, ResizeFitsTheListAndKeepsItWhenTooSmall)
{
    startWatching();
    Form9& r = showReport();
    r.setWidth(9000);
    r.setHeight(6000);
    // The form's sizes are divided by 15 to give the list's geometry, in whole numbers: 40 / 15 is
    // 2, 1100 / 15 is 73, and a height of 6000 gives (6000 - 1900) / 15 = 273. Width and height
    // are read back from the form, so the check holds even if it took a slightly different size.
    EXPECT_EQ(r.ListView1->geometry(), QRect(40 / 15, 1100 / 15, (r.Width() - 200) / 15, (r.Height() - 1900) / 15));
    const QRect before = r.ListView1->geometry();
    // At this height 1500 - 1900 would be negative, so the list has to keep the height it had.
    r.setHeight(1500);
    EXPECT_EQ(r.ListView1->height(), before.height());
}

} // namespace
} // namespace wl::testing
