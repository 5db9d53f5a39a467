// The failed-services pop-up: its load and activation, buttons, right-click menu and the hand-off of a row
// to the main window.

#include "AlertsFixture.h"
#include "support/InputEvents.h"

#include "alerts/Form4.h"
#include "common/ColumnFit.h"
#include "common/Val.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

namespace wl::testing {
namespace {

// Exercises the pop-up through its default instance: Form4::get() loads it when needed, Unload()
// and close() drop it with its rows, and the next get() starts afresh. Tests that check loading
// therefore change the stored settings before the get() that is to read them. Rows from addRow()
// feed the double-click and the right-click menu, whose effect is read from the main window, the
// console state and the recorded dialogs. Answers to menus and boxes are queued before the call
// that opens them. The text below is what a hand-off shows when it cannot go on.
constexpr char HandOffError[] = " Error  91  occured:   Object variable or With block variable not set";

class Form4Test : public AlertsFixture {
protected:
    // The program with SRV-FILE01 and the local computer in the servers pane.
    Form1& startWithServers()
    {
        // Written before the start, so that the program finds both names when it fills the servers
        // pane; the hand-off needs the row's server there.
        writeFile("Computerlist", "WARDSTATION\r\nSRV-FILE01\r\n");
        return start();
    }

    // A row as the checks add it.
    static int addRow(const QString& computer, const QString& service, const QString& state = "Stopped")
    {
        ListView* list = Form4::get().ListView1;
        // addItem() fills the first column and returns the row's index, counted from 1; the
        // sub-items 1 to 5 are the remaining columns. The new row is not selected, so a test that
        // needs a selection passes the returned index to selectItem().
        const int row = list->addItem("18.12.2026");
        list->setSubItem(row, 1, "09:00:00");
        list->setSubItem(row, 2, computer);
        list->setSubItem(row, 3, service);
        list->setSubItem(row, 4, state);
        list->setSubItem(row, 5, "Alert            ");
        return row;
    }

    // Loads the pop-up afresh, as after its close box.
    Form4& reload()
    {
        // Without the unload, get() would return the form already loaded and the settings would
        // not be read by a load again.
        Form4::get().Unload(unloadmode::FormCode);
        return Form4::get();
    }

    // Index of key in the main window's key list, -1 when absent.
    static int keyIndex(const QString& key)
    {
        ListBox* keys = Form1::get().List3;
        // List3 counts from 0 while the list views count their rows from 1, so a caller adds one
        // before comparing the two. The comparison minds letter case, so key has to be spelled as
        // the list has it.
        for (int i = 0; i < keys->ListCount(); ++i) {
            if (keys->List(i) == key)
                return i;
        }
        return -1;
    }
};

TEST_F(Form4Test, LoadsWithCaptionColumnsAndHiddenText)
{
    start();
    Form4& f = Form4::get();
    EXPECT_EQ(f.windowTitle(), "Wardline Info");
    EXPECT_FALSE(f.Text1->isVisible());
    const QStringList headers{"Date:", "Time:", "Computer:", "Service:", "State:", "Action if Service Fails:"};
    // Designed widths in twips; the expectations below divide them by TwipsPerPixel to get pixels.
    const int widths[] = {1000, 1000, 1500, 2000, 3000, 6000};
    ASSERT_EQ(f.ListView1->columnCount(), 6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(f.ListView1->headerItem()->text(c), headers[c]);
    // Shown, the date and time columns hold the platform's widest date and time; the others keep their widths.
    f.Show();
    // The designed width is the lower bound: the column is wider only where the widest date text
    // needs more room.
    EXPECT_EQ(f.ListView1->columnWidth(0),
              std::max(widths[0] / TwipsPerPixel, ColumnFit::cellWidth(*f.ListView1, ColumnFit::dateTexts())));
    EXPECT_EQ(f.ListView1->columnWidth(1),
              std::max(widths[1] / TwipsPerPixel, ColumnFit::cellWidth(*f.ListView1, ColumnFit::timeTexts())));
    // The other columns give way only to their own header, whose size hint takes over when it is
    // wider than the designed width.
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ(f.ListView1->columnWidth(c),
                  std::max(widths[c] / TwipsPerPixel, f.ListView1->header()->sectionSizeHint(c)));
    EXPECT_EQ(f.Command3->text(), "Reset &Signal");
    EXPECT_EQ(f.Command4->text(), "&Check Services");
    EXPECT_EQ(f.Command2->text(), "Cl&ear");
    EXPECT_EQ(f.Command1->text(), "Cl&ose");
    EXPECT_EQ(f.Check1->text(), "Do not popup this window automatically if services have failed, this window will be "
                                "poped up on checking services manually.");
}

// ---- The auto-pop-up option ---------------------------------------------------------------------------

TEST_F(Form4Test, CheckBoxShowsTheOptionInvertedAndClicksChangeIt)
{
    start();
    // Both values are tried because the box shows the opposite of the option. The second
    // expectation catches a load that sets the box and thereby runs the click handling, which
    // would write the option back.
    for (const bool autopopup : {true, false}) {
        globals().settings.autopopup = autopopup;
        Form4& f = reload();
        EXPECT_EQ(f.Check1->isChecked(), !autopopup);
        EXPECT_EQ(globals().settings.autopopup, autopopup) << "loading does not change the option";
    }
    // The loop ends with the option off and the box ticked, so the first click unticks it and
    // turns the option on, and the second turns it off again.
    Form4& f = Form4::get();
    f.Check1->click();
    EXPECT_TRUE(globals().settings.autopopup);
    f.Check1->click();
    EXPECT_FALSE(globals().settings.autopopup);

    // Activation shows the option as it is now.
    globals().settings.autopopup = true;
    // The form is already loaded and its box is still ticked from the last click, so only the
    // activation can bring the box in line with the option.
    f.Show();
    EXPECT_FALSE(f.Check1->isChecked());
}

// ---- Log size -----------------------------------------------------------------------------------------

struct LogSize {
    const char* name;
    qint64 bytes;
    // The colour expected after activation: red when true, the button face when false.
    bool red;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const LogSize& c, std::ostream* os)
{
    *os << c.name;
}

class LogSizeTest : public Form4Test, public ::testing::WithParamInterface<LogSize> {};

TEST_P(LogSizeTest, ActivationShowsTheSizeRedOnlyAboveTheLimit)
{
    start();
    // Replaces the log that start() left, with exactly as many bytes as the case asks for.
    writeFile("Jobs.log", QByteArray(GetParam().bytes, 'x'));
    Form4& f = Form4::get();
    // The label starts in the opposite colour, so the check below passes only if activation really
    // sets it, in either direction.
    f.setLabel3BackColor(GetParam().red ? Form4::buttonFace() : Form4::red());

    f.Show();

    EXPECT_EQ(f.Label3->text(), QString("Current Logfilesize: %1 Bytes").arg(GetParam().bytes));
    EXPECT_EQ(f.Label3BackColor(), GetParam().red ? Form4::red() : Form4::buttonFace());
}

// The two cases sit on both sides of the limit: 3000000 bytes still count as within it, 3000001 do
// not.
INSTANTIATE_TEST_SUITE_P(Limit, LogSizeTest,
                         ::testing::Values(LogSize{"AtTheLimit", 3000000, false},
                                           LogSize{"OneByteMore", 3000001, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form4Test, ActivationWithoutJobLogKeepsTheLabel)
{
    start();
    Form4& f = Form4::get();
    // The blanks differ from the text activation writes, so even a rewrite with the same number
    // would show.
    f.Label3->setText("Current Logfilesize :  12  Bytes");
    f.setLabel3BackColor(Form4::red());
    // Removed only after start(), which creates an empty job log when there is none.
    QFile::remove(filePath("Jobs.log"));

    f.Show();

    EXPECT_EQ(f.Label3->text(), "Current Logfilesize :  12  Bytes");
    EXPECT_EQ(f.Label3BackColor(), Form4::red());
}

// The checks colour the label at every failure: the colour it has already changes nothing, and the
// button-face colour it starts with is its own, not the one it inherits.
TEST_F(Form4Test, LogSizeColourChangesOnlyWhenItDiffers)
{
    start();
    Form4& f = Form4::get();
    // isBrushSet() tells whether the label's own palette holds the brush; a colour merely
    // inherited from the parent would look the same in Label3BackColor().
    EXPECT_TRUE(f.Label3->palette().isBrushSet(QPalette::Active, QPalette::Window));
    EXPECT_EQ(f.Label3BackColor(), Form4::buttonFace());
    int changes = 0;
    // Counts the palette changes Qt reports to the label. The count lives outside the object and
    // is reached through a pointer, so the test reads it directly.
    struct Watch final : QObject {
        int* changes;
        explicit Watch(int* c) : changes(c) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::PaletteChange)
                ++*changes;
            // The base class returns false, so the event still reaches the label.
            return QObject::eventFilter(watched, event);
        }
    } watch(&changes);
    f.Label3->installEventFilter(&watch);

    // The label has this colour already, so no palette change may follow.
    f.setLabel3BackColor(Form4::buttonFace());
    EXPECT_EQ(changes, 0);
    f.setLabel3BackColor(Form4::red());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.Label3BackColor(), Form4::red());
    // The colour has to be set for the disabled group as well, since Qt draws a disabled widget
    // from that one.
    EXPECT_EQ(f.Label3->palette().color(QPalette::Disabled, QPalette::Window), Form4::red());
    f.setLabel3BackColor(Form4::red());
    EXPECT_EQ(changes, 1);
    // A real change back: the count goes from 1 to 2, where the repeated red before it left the
    // count at 1.
    f.setLabel3BackColor(Form4::buttonFace());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(f.Label3BackColor(), Form4::buttonFace());
    // The filter and its counter are locals of this test, so the filter comes off the label before
    // they go.
    f.Label3->removeEventFilter(&watch);
}

// ---- Buttons ------------------------------------------------------------------------------------------

TEST_F(Form4Test, CloseHidesAndKeepsTheRowsWhileTheCloseBoxLosesThem)
{
    start();
    Form4& f = Form4::get();
    addRow("SRV-FILE01", "Dfs");
    addRow("SRV-FILE01", "Spooler");
    f.Text1->setText("failure text\r\n");
    f.Show();
    // Gives the form a known place, since both ways of closing store the position in the settings.
    f.move(200, 120);

    f.Command1->click();

    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Text1->Text(), "");
    EXPECT_EQ(Form4::get().ListView1->count(), 2);
    // Hiding leaves the form loaded, so its own coordinates can still be asked for and compared.
    EXPECT_EQ(globals().settings.popupleft.value(), f.Left());
    EXPECT_EQ(globals().settings.popuptop.value(), f.Top());

    f.Show();
    f.move(300, 150);
    f.close();
    EXPECT_FALSE(DefaultInstance<Form4>::isLoaded());
    // The form is gone after close() and f must not be used any more, so the expected value comes
    // from the move() above: 300 pixels, converted to the twips the settings hold.
    EXPECT_EQ(globals().settings.popupleft.value(), 300 * TwipsPerPixel);
    EXPECT_EQ(globals().settings.popuptop.value(), 150 * TwipsPerPixel);
    EXPECT_EQ(Form4::get().ListView1->count(), 0) << "the next use loads an empty list";
    EXPECT_EQ(Form4::get().Text1->Text(), "");
}

TEST_F(Form4Test, ClearStopsTheBeeperButNotTheSoundWhileResetStopsBothAndKeepsRows)
{
    Form1& main = start();
    Form4& f = Form4::get();
    // Starts the two signals separately, the beeper driven by Timer6 and the sound file, because
    // the buttons treat them differently.
    main.subalert();
    main.playwav("C:\\Sounds\\siren.wav");
    addRow("SRV-FILE01", "Dfs");
    f.Text1->setText("failure text\r\n");
    // Taken after the alarm has started, so that only a cancel made by the Clear button counts.
    const int cancels = tp().sound().beepsCancelled();

    f.Command2->click();

    EXPECT_FALSE(main.Timer6->Enabled());
    EXPECT_EQ(tp().sound().beepsCancelled(), cancels + 1) << "a tone of the alarm waits or sounds on";
    EXPECT_EQ(tp().sound().playing(), std::optional<std::string>("C:\\Sounds\\siren.wav"));
    EXPECT_EQ(f.ListView1->count(), 0);
    EXPECT_EQ(f.Text1->Text(), "");

    // Clear has stopped the beeper and emptied the list, so both are set up again for the Reset
    // button. The sound file still plays from before and needs no second start.
    main.subalert();
    addRow("SRV-FILE01", "Dfs");
    f.Command3->click();

    EXPECT_FALSE(main.Timer6->Enabled());
    EXPECT_EQ(tp().sound().playing(), std::nullopt);
    EXPECT_EQ(f.ListView1->count(), 1);
}

// ---- Position -----------------------------------------------------------------------------------------

struct Position {
    const char* name;
    // Twips as stored text; a null pointer makes the test work out a left from the width of the
    // screen it runs on.
    const char* left;
    const char* top;
    bool restored; // the stored position is used as it is
};

void PrintTo(const Position& c, std::ostream* os)
{
    *os << c.name;
}

class PositionTest : public Form4Test, public ::testing::WithParamInterface<Position> {};

TEST_P(PositionTest, LoadUsesAStoredPositionThatLiesOnTheScreen)
{
    start();
    // Unloaded first, so that the get() below loads the form anew and reads the position set here.
    // The settings are filled after the unload, because closing the pop-up can store its own
    // position in them.
    Form4::get().Unload(unloadmode::FormCode);
    // No left: a place whose corner lies on the screen while the window reaches past its right edge.
    const QString left =
        GetParam().left
            ? QString::fromLatin1(GetParam().left)
            : QString::number((QGuiApplication::primaryScreen()->availableGeometry().right() - 100) * TwipsPerPixel);
    globals().settings.popupleft.setText(left);
    globals().settings.popuptop.setText(GetParam().top);

    Form4& f = Form4::get();

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = f.frameGeometry();
    // A screen narrower than the window's designed 14600 twips makes it narrower, at the screen's left edge;
    // one narrower than what its controls need takes it at that edge.
    const bool narrowScreen = f.width() < 14600 / TwipsPerPixel || frame.width() > area.width();
    // A restored position comes back in the stored twips, unless the screen is too narrow, when
    // only the left gives way to the screen's edge. A rejected one is held to landing on the
    // screen, not to an exact place.
    if (GetParam().restored) {
        EXPECT_EQ(f.Left(), narrowScreen ? area.left() * TwipsPerPixel : val(left));
        EXPECT_EQ(f.Top(), val(GetParam().top));
    } else {
        // A frame wider than the screen cannot keep both edges inside, so only its left edge is
        // checked; otherwise both edges have to lie within the area.
        const bool across = frame.width() > area.width() ? frame.left() == area.left()
                                                         : frame.left() >= area.left() && frame.right() <= area.right();
        EXPECT_TRUE(across && frame.top() >= area.top() && frame.bottom() <= area.bottom())
            << f.Left() << "," << f.Top();
    }
}

// The cases leave the screen on different sides. PartlyOffTheRight has its corner on the screen,
// so testing the corner alone would accept it, and 1E300 lies far outside the range of an integer
// coordinate.
INSTANTIATE_TEST_SUITE_P(Stored, PositionTest,
                         ::testing::Values(Position{"OnScreen", "1500", "2250", true},
                                           Position{"PartlyOffTheRight", nullptr, "300", false},
                                           Position{"FarRightAndBelow", "999999", "999999", false},
                                           Position{"LeftOfTheScreen", "-90000", "300", false},
                                           Position{"Huge", "1E300", "1E300", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form4Test, LeftOfZeroKeepsTheDefaultPosition)
{
    start();
    Form4::get().Unload(unloadmode::FormCode);
    // The default is measured from a fresh load rather than written down here, since it can depend
    // on the screen.
    const int defaultTop = Form4::get().Top();
    Form4::get().Unload(unloadmode::FormCode);
    // A left of 0 counts as no stored position, so the top of 4500 is ignored too, although it
    // would be usable by itself.
    globals().settings.popupleft.setText("0");
    globals().settings.popuptop.setText("4500");

    EXPECT_EQ(Form4::get().Top(), defaultTop);
}

TEST_F(Form4Test, MinimisedWindowComesBackOnActivationAndItsCoordinatesAreNotSaved)
{
    Form1& main = start();
    Form4& f = Form4::get();
    f.Show();
    f.showMinimized();
    main.Show();
    // Cleared after the window has been shown and minimised, so anything found in them later was
    // written by the steps that follow.
    globals().settings.popupleft.clear();
    globals().settings.popuptop.clear();

    // Called directly, so the test does not depend on the window system delivering the activation.
    f.becameActive();

    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(globals().settings.popupleft.isEmpty());

    // The second half covers closing: a window closed while minimised leaves both settings empty.
    f.showMinimized();
    f.close();
    EXPECT_TRUE(globals().settings.popupleft.isEmpty());
    EXPECT_TRUE(globals().settings.popuptop.isEmpty());
}

// ---- Right-click menu ---------------------------------------------------------------------------------

TEST_F(Form4Test, RightClickOnAnEmptyListOffersTheMenuWithGotoDisabled)
{
    start();
    // An empty answer closes the menu without a choice, so the test can look at what was offered.
    tp().dialogs().queuePopup(std::nullopt);

    // The first argument is the button: 2 is the right one, and 1, used further down, the left
    // one.
    Form4::get().ListView1_MouseDown(2, 0, 0, 0);

    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    const auto& menu = tp().dialogs().calls().back().menu;
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].text, "Goto service...");
    EXPECT_FALSE(menu[0].enabled);
}

TEST_F(Form4Test, RightClickWithoutSelectedRowAsksForOne)
{
    start();
    // The row is added but not selected, which is what separates this case from the empty list: a
    // box instead of a menu.
    addRow("SRV-FILE01", "Dfs");
    tp().msg().expect("Please select an Item ", platform::mb::OK);

    Form4::get().ListView1_MouseDown(2, 0, 0, 0);

    EXPECT_TRUE(tp().dialogs().calls().empty());
    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Information);
    EXPECT_EQ(tp().msg().boxes()[0].title, "Wardline");
}

TEST_F(Form4Test, LeftButtonDownOpensNothing)
{
    start();
    Form4::get().ListView1_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(tp().dialogs().calls().empty());
    EXPECT_TRUE(tp().msg().boxes().empty());
}

TEST_F(Form4Test, GotoServiceFromTheMenuHandsTheRowOver)
{
    Form1& main = startWithServers();
    Form4& f = Form4::get();
    // Selected by the index addRow() returns, since the hand-off takes the selected row.
    f.ListView1->selectItem(addRow("SRV-FILE01", "Dfs"));
    tp().dialogs().queuePopup(QString("Goto service..."));

    f.ListView1_MouseDown(2, 0, 0, 0);

    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    EXPECT_TRUE(tp().dialogs().calls()[0].menu[0].enabled);
    EXPECT_EQ(main.Text3->Text(), "Dfs");
}

// ---- Hand-off -----------------------------------------------------------------------------------------

struct HandOff {
    const char* name;
    const char* computer;
    const char* service;
    const char* key; // the key the services pane shows afterwards; empty: none
};

void PrintTo(const HandOff& c, std::ostream* os)
{
    *os << c.name;
}

class HandOffTest : public Form4Test, public ::testing::WithParamInterface<HandOff> {};

TEST_P(HandOffTest, SelectsTheRowsServerAndServiceInTheMainWindow)
{
    const HandOff& c = GetParam();
    Form1& main = startWithServers();
    // Hidden first, to show that the hand-off itself brings the main window up.
    main.hide();
    Form4& f = Form4::get();
    // A row for the other server comes first, so a hand-off that took the first row instead of the
    // selected second one would fail.
    addRow("WARDSTATION", "Spooler");
    f.ListView1->selectItem(addRow(c.computer, c.service));
    // A known text in the service box: it has to give way to a key that is found and stay when
    // none is.
    main.Text3->setText("Spooler");

    f.ListView1_DblClick();

    EXPECT_TRUE(main.isVisible());
    // Holds for the row spelled srv-file01 as well: the box ends up with the name as the servers
    // pane has it.
    EXPECT_EQ(main.Text1->Text(), "SRV-FILE01");
    const int server = main.ListView2->selectedIndex();
    // An index of 0 means that no row is current.
    ASSERT_NE(server, 0);
    EXPECT_EQ(main.ListView2->text(server), "SRV-FILE01");
    EXPECT_TRUE(main.ListView2->isSelected(server));
    ASSERT_GT(main.ListView1->count(), 0) << "all services of the server are listed";

    const int row = main.ListView1->selectedIndex();
    const ConsoleState& console = globals().console;
    if (QString(c.key).isEmpty()) {
        // A list can have a current row without that row being selected, so either condition is
        // enough to say that nothing is chosen.
        EXPECT_TRUE(row == 0 || !main.ListView1->isSelected(row)) << "no other service is chosen";
        EXPECT_EQ(main.Text3->Text(), "Spooler") << "the service box is left as it was";
        EXPECT_EQ(console.selectedserviceitem, 0);
        return;
    }
    const int key = keyIndex(c.key);
    ASSERT_GE(key, 0);
    // Keys count from 0 and rows from 1, so the key at index 0 belongs to row 1.
    EXPECT_EQ(row, key + 1);
    EXPECT_TRUE(main.ListView1->isSelected(row));
    EXPECT_EQ(main.Text3->Text(), c.key);
    EXPECT_EQ(console.selectedserviceitem, row);
    EXPECT_EQ(console.selecteditemtext, main.ListView1->text(row));
    EXPECT_EQ(main.ListView1->toolTip(), main.ListView1->text(row));
    EXPECT_EQ(main.Text4->Text(), "Stopped") << "the service's details are shown";
    EXPECT_EQ(sim().openHandleCount(), 0u);
}

// DFS has to find Dfs, and the service box then shows the spelling of the key list, not that of
// the row. Gone has no match, although its server is found and its services are listed.
INSTANTIATE_TEST_SUITE_P(Keys, HandOffTest,
                         ::testing::Values(HandOff{"ExactKey", "SRV-FILE01", "Dfs", "Dfs"},
                                           HandOff{"OtherLetterCase", "srv-file01", "DFS", "Dfs"},
                                           HandOff{"KeyNotOnTheServer", "SRV-FILE01", "Gone", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form4Test, RowsChosenWithTheMouseOrTheKeysHandOverAndAMissingKeyLeavesTheServiceBox)
{
    Form1& main = startWithServers();
    Form4& f = Form4::get();
    // Shown before the clicks, because the row rectangles the mouse positions come from need a
    // laid-out list.
    f.Show();
    addRow("SRV-FILE01", "Dfs");
    addRow("SRV-FILE01", "Gone");
    QWidget* rows = f.ListView1->viewport();
    // topLevelItem() counts from 0, unlike selectedIndex(), so index 1 here is row 2 there.
    const auto rowCentre = [&](int index) { return f.ListView1->visualItemRect(f.ListView1->topLevelItem(index)).center(); };

    // A double-click on the first row.
    mouse(rows, QEvent::MouseButtonPress, rowCentre(0), Qt::LeftButton);
    mouse(rows, QEvent::MouseButtonRelease, rowCentre(0), Qt::LeftButton);
    // Qt sends a double-click as press, release, double-click and release, and the list gets the
    // same sequence here.
    mouse(rows, QEvent::MouseButtonDblClick, rowCentre(0), Qt::LeftButton);
    mouse(rows, QEvent::MouseButtonRelease, rowCentre(0), Qt::LeftButton);
    EXPECT_EQ(main.Text3->Text(), "Dfs");

    // The second row chosen with the keys, then "Goto service..." from the right-click menu on it.
    f.ListView1->setFocus();
    pressKey(f.ListView1, Qt::Key_Home);
    // Home goes to the first row and Down to the second, hence the index of 2 below.
    pressKey(f.ListView1, Qt::Key_Down);
    ASSERT_EQ(f.ListView1->selectedIndex(), 2);
    tp().dialogs().queuePopup(QString("Goto service..."));
    mouse(rows, QEvent::MouseButtonPress, rowCentre(1), Qt::RightButton);
    mouse(rows, QEvent::MouseButtonRelease, rowCentre(1), Qt::RightButton);

    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    EXPECT_EQ(main.Text1->Text(), "SRV-FILE01");
    EXPECT_GT(main.ListView1->count(), 0);
    const int chosen = main.ListView1->selectedIndex();
    EXPECT_TRUE(chosen == 0 || !main.ListView1->isSelected(chosen)) << "no other service is chosen";
    // Dfs is still there from the double-click; the second row's key, Gone, does not exist on the
    // server.
    EXPECT_EQ(main.Text3->Text(), "Dfs") << "the service box is left as it was";
}

TEST_F(Form4Test, HandOffOfAServerMissingFromThePaneStopsWithTheErrorBox)
{
    Form1& main = startWithServers();
    Form4& f = Form4::get();
    // This name is not in Computerlist, so the servers pane has no row for it.
    f.ListView1->selectItem(addRow("SRV-ELSEWHERE", "Dfs"));
    // Set beforehand to show that the error path puts the pointer back to the default.
    f.setMousePointer(pointer::Hourglass);
    tp().msg().expect(HandOffError, platform::mb::OK);

    f.ListView1_DblClick();

    ASSERT_EQ(tp().msg().boxes().size(), 1u);
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Critical);
    EXPECT_EQ(tp().msg().boxes()[0].title, "Wardline");
    EXPECT_EQ(f.MousePointer(), pointer::Default);
    // The server box is filled before the pane is searched, and the error does not undo it.
    EXPECT_EQ(main.Text1->Text(), "SRV-ELSEWHERE") << "the steps done stay done";
    EXPECT_NE(main.Text3->Text(), "Dfs");
}

TEST_F(Form4Test, HandOffWithoutSelectedRowStopsWithTheErrorBoxAndAnEmptyListDoesNothing)
{
    Form1& main = startWithServers();
    Form4& f = Form4::get();
    const QString server = main.Text1->Text();

    // With no rows at all the double-click ends quietly; the same call with a row present but none
    // selected, below, ends in the error box.
    f.ListView1_DblClick();
    EXPECT_TRUE(tp().msg().boxes().empty());

    addRow("SRV-FILE01", "Dfs");
    tp().msg().expect(HandOffError, platform::mb::OK);
    f.ListView1_DblClick();
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
    // Unlike the hand-off of an unknown server, this one stops before the server box is written.
    EXPECT_EQ(main.Text1->Text(), server);
}

} // namespace
} // namespace wl::testing
