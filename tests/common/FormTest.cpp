#include "common/Form.h"
#include "common/ComboBox.h"
#include "common/ImageList.h"
#include "common/Label.h"
#include "common/ListView.h"
#include "common/TextBox.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace wl {
namespace {

struct Counters {
    int loads = 0;
    int activations = 0;
    int unloads = 0;
    bool cancelQuery = false;
};

class ProbeForm final : public Form {
public:
    static inline Counters* counters = nullptr;
    int generation = 0;
    std::function<void()> onActivate;

protected:
    void Form_Load() override { generation = ++counters->loads; }
    void Form_Activate() override
    {
        ++counters->activations;
        if (onActivate)
            onActivate();
    }
    void Form_QueryUnload(bool& cancel, int) override { cancel = counters->cancelQuery; }
    void Form_Unload(bool&) override { ++counters->unloads; }
};

class OtherForm final : public Form {};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { ProbeForm::counters = &counters; }
    void TearDown() override
    {
        DefaultInstance<ProbeForm>::destroy();
        DefaultInstance<OtherForm>::destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Counters counters;
};

TEST_F(FormTest, FirstUseLoadsOnceAndCloseBoxUnloadsForAFreshInstance)
{
    EXPECT_FALSE(DefaultInstance<ProbeForm>::isLoaded());
    ProbeForm& first = DefaultInstance<ProbeForm>::get();
    EXPECT_EQ(&first, &DefaultInstance<ProbeForm>::get());
    EXPECT_EQ(counters.loads, 1);

    first.Show();
    first.close(); // the close box
    EXPECT_EQ(counters.unloads, 1);
    EXPECT_FALSE(DefaultInstance<ProbeForm>::isLoaded());
    EXPECT_FALSE(first.isVisible());

    ProbeForm& second = DefaultInstance<ProbeForm>::get();
    EXPECT_EQ(counters.loads, 2);
    EXPECT_EQ(second.generation, 2);
}

TEST_F(FormTest, CancelledQueryKeepsTheWindow)
{
    ProbeForm& form = DefaultInstance<ProbeForm>::get();
    form.Show();
    counters.cancelQuery = true;
    form.close();
    EXPECT_TRUE(DefaultInstance<ProbeForm>::isLoaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(counters.unloads, 0);
}

TEST_F(FormTest, UnloadFromOwnHandlerDefersDeletion)
{
    ProbeForm& form = DefaultInstance<ProbeForm>::get();
    QPointer<ProbeForm> guard(&form);
    form.onActivate = [&form] { form.Unload(); };
    form.Show();
    // Still alive after the handler that unloaded it returned: deleted at the next event-loop pass.
    EXPECT_FALSE(guard.isNull());
    EXPECT_FALSE(DefaultInstance<ProbeForm>::isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(FormTest, ActivateRunsWhenTheWindowBecomesTheProgramsActiveWindow)
{
    ProbeForm& form = DefaultInstance<ProbeForm>::get();
    form.Show();
    EXPECT_EQ(counters.activations, 1);

    // Showing it again while it is the active window, or focus returning from a dialog of the program.
    form.Show();
    QDialog box;
    box.show();
    QCoreApplication::processEvents();
    box.hide();
    form.becameActive();
    QCoreApplication::processEvents();
    EXPECT_EQ(counters.activations, 1);

    // Another window of the program in between, or hidden and shown again.
    DefaultInstance<OtherForm>::get().Show();
    form.Show();
    EXPECT_EQ(counters.activations, 2);
    form.Hide();
    form.Show();
    EXPECT_EQ(counters.activations, 3);
}

TEST(TextBoxTest, ChangeRunsOnlyWhenTheTextReallyChanges)
{
    TextBox box;
    int changes = 0;
    box.Change = [&] { ++changes; };
    box.setText("SRV1");
    box.setText("SRV1");
    EXPECT_EQ(changes, 1);
    box.insert("X"); // the user types
    EXPECT_EQ(box.Text(), "SRV1X");
    EXPECT_EQ(changes, 2);
    box.setText("");
    EXPECT_EQ(changes, 3);
}

TEST(TextBoxTest, ChangeHandlerMayRewriteTheText)
{
    TextBox box;
    box.Change = [&] { box.setText(box.Text().toUpper()); };
    box.setText("srv1");
    EXPECT_EQ(box.Text(), "SRV1");
    EXPECT_EQ(box.QLineEdit::text(), "SRV1");
}

TEST(TextBoxTest, StoreShowsItsTextOnceOnScreen)
{
    TextBox box;
    box.setStore(true);
    box.setText("SRV1");
    EXPECT_EQ(box.Text(), "SRV1");
    EXPECT_EQ(box.QLineEdit::text(), "");
    box.show();
    EXPECT_EQ(box.QLineEdit::text(), "SRV1");
    box.setText("SRV2");
    EXPECT_EQ(box.QLineEdit::text(), "SRV2");
}

TEST(ListViewTest, RowsFindAndSelection)
{
    ListView view;
    view.addColumn("Servers:", 2200);
    EXPECT_EQ(view.addItem("SRV-A", 7), 1);
    EXPECT_EQ(view.addItem("srv-b", 9), 2);
    EXPECT_EQ(view.findItem("SRV-B"), 2);
    EXPECT_EQ(view.findItem("SRV"), 0);
    EXPECT_EQ(view.selectedIndex(), 0);
    view.selectItem(2);
    EXPECT_EQ(view.selectedIndex(), 2);
    EXPECT_TRUE(view.isSelected(2));
    view.setGhosted(2, true);
    EXPECT_TRUE(view.ghosted(2));
    EXPECT_EQ(view.smallIcon(2), 9);
    view.removeItem(1);
    EXPECT_EQ(view.text(1), "srv-b");
    EXPECT_EQ(view.text(5), QString());
    view.clearRows();
    EXPECT_EQ(view.count(), 0);
}

// The find keeps up with every way the rows change between two finds: rows added, renamed, removed, moved
// and cleared; the first of equal texts wins, letter case aside.
TEST(ListViewTest, FindFollowsEveryChangeOfTheRows)
{
    ListView view;
    for (const char* name : {"SRV-A", "srv-b", "SRV-B", "Sörver"})
        view.addItem(name);
    EXPECT_EQ(view.findItem("srv-a"), 1);
    EXPECT_EQ(view.findItem("SRV-B"), 2);
    EXPECT_EQ(view.findItem("SÖRVER"), 4);
    EXPECT_EQ(view.findItem("SRV"), 0);

    view.addItem("SRV-C");
    EXPECT_EQ(view.findItem("srv-c"), 5);
    view.setText(2, "SRV-X");
    EXPECT_EQ(view.findItem("SRV-B"), 3);
    EXPECT_EQ(view.findItem("srv-x"), 2);
    view.removeItem(1);
    EXPECT_EQ(view.findItem("SRV-A"), 0);
    EXPECT_EQ(view.findItem("SRV-C"), 4);
    view.insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"SRV-C"}));
    EXPECT_EQ(view.findItem("SRV-C"), 1);
    view.setSmallIcon(1, 3);
    EXPECT_EQ(view.findItem("SRV-X"), 2);
    view.sortItems(0, Qt::DescendingOrder);
    // Where the sort puts a letter with a diaeresis is the system collation's choice.
    const auto rowOf = [&view](const QString& text) {
        for (int i = 1; i <= view.count(); ++i) {
            if (view.text(i) == text)
                return i;
        }
        return 0;
    };
    EXPECT_EQ(view.text(view.findItem("sörver")), "Sörver");
    EXPECT_EQ(view.findItem("sörver"), rowOf("Sörver"));
    EXPECT_EQ(view.findItem("srv-x"), rowOf("SRV-X"));
    view.clearRows();
    EXPECT_EQ(view.findItem("SRV-C"), 0);
    view.addItem("SRV-C");
    EXPECT_EQ(view.findItem("SRV-C"), 1);
}

// Rows added to a batched view on screen are held back from painting until the batch ends, yet whatever asks
// for a row's place or hits it gets the laid-out rows.
TEST(ListViewTest, BatchedRowsPaintTogetherButAreThereAtOnce)
{
    ListView view;
    view.setBatchedRows(true);
    view.addColumn("Computer:", 1500);
    view.resize(300, 200);
    view.show();
    QCoreApplication::processEvents();
    view.addItem("SRV-A");
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.updatesEnabled()) << "the batch is open";
    view.addItem("SRV-B");
    QCoreApplication::processEvents();
    const QRect second = view.visualItemRect(view.topLevelItem(1));
    EXPECT_FALSE(second.isEmpty());
    EXPECT_EQ(view.itemAt(second.center()), view.topLevelItem(1));
    view.showPendingRows();
    EXPECT_TRUE(view.updatesEnabled());

    // A view whose painting someone else turned off stays off.
    view.setUpdatesEnabled(false);
    view.addItem("SRV-C");
    view.showPendingRows();
    EXPECT_FALSE(view.updatesEnabled());
    view.setUpdatesEnabled(true);

    // The batch also ends by itself.
    view.addItem("SRV-D");
    EXPECT_FALSE(view.updatesEnabled());
    testing::waitUntil([&] { return view.updatesEnabled(); });
    EXPECT_TRUE(view.updatesEnabled());
}

// A row goes in whole: the view hears of it once, with every text there. Setting the picture a row shows
// already changes nothing the view would paint again; a ghosted row keeps its dimmed picture.
TEST(ListViewTest, RowsGoInWholeAndAnUnchangedPictureIsNotPaintedAgain)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    ImageList images;
    images.add(QIcon(red));
    images.add(QIcon(blue));
    ListView view;
    view.setImageList(&images);
    for (const char* caption : {"Date:", "Time:", "Computer:"})
        view.addColumn(caption, 1000);

    int inserted = 0;
    int changed = 0;
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(view.model(), &QAbstractItemModel::dataChanged, [&] { ++changed; });
    EXPECT_EQ(view.addRow({"18.12.2026", "09:00:00", "SRV-A"}, 1), 1);
    EXPECT_EQ(view.addRow({"18.12.2026", "09:00:01", "SRV-B"}, 0, {1, 2}, Qt::red), 2);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(view.subItemColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(view.subItemColor(2, 2), QColor(Qt::red));
    EXPECT_NE(view.subItemColor(2, 0), QColor(Qt::red));
    EXPECT_NE(view.subItemColor(1, 2), QColor(Qt::red));
    EXPECT_EQ(view.subItem(1, 2), "SRV-A");
    EXPECT_EQ(view.subItem(2, 1), "09:00:01");
    EXPECT_EQ(view.smallIcon(1), 1);
    EXPECT_EQ(view.smallIcon(2), 0);
    EXPECT_TRUE(view.topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(view.findItem("18.12.2026"), 1);

    view.setSmallIcon(1, 1);
    view.setSmallIcon(2, 0);
    EXPECT_EQ(changed, 0);
    view.setSmallIcon(2, 2);
    EXPECT_GT(changed, 0);
    EXPECT_EQ(view.smallIcon(2), 2);
    EXPECT_EQ(view.topLevelItem(1)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    // Ghosting changes the picture without changing its number; the same number again keeps it dimmed.
    const qint64 plain = view.topLevelItem(0)->icon(0).cacheKey();
    view.setGhosted(1, true);
    const qint64 dimmed = view.topLevelItem(0)->icon(0).cacheKey();
    EXPECT_NE(dimmed, plain);
    view.setSmallIcon(1, 1);
    EXPECT_EQ(view.topLevelItem(0)->icon(0).cacheKey(), dimmed);
    view.setSmallIcon(1, 2);
    view.setSmallIcon(1, 1);
    EXPECT_NE(view.topLevelItem(0)->icon(0).cacheKey(), plain) << "still ghosted";
    view.setGhosted(1, false);
    EXPECT_EQ(view.topLevelItem(0)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

// What a batched label shows, and the text it gives back, on screen and off it.
struct ShownLabel {
    QWidget window;
    Label* label = nullptr;
    int layoutRequests = 0;

    ShownLabel()
    {
        auto* row = new QHBoxLayout(&window);
        label = new Label(&window);
        label->setBatchedText(true);
        row->addWidget(label);
        window.resize(300, 40);
        window.show();
        window.installEventFilter(&counter);
        counter.requests = &layoutRequests;
        QCoreApplication::processEvents();
        layoutRequests = 0;
    }
    QString shown() const { return static_cast<const QLabel*>(label)->text(); }

    struct Counter final : QObject {
        int* requests = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest)
                ++*requests;
            return QObject::eventFilter(watched, event);
        }
    } counter;
};

TEST(LabelTest, BatchedTextShowsAChangeAtOnceAndTheLastOfTheNextOnesTogether)
{
    ShownLabel s;
    s.label->setBatchInterval(60000); // a loaded machine takes its time over the loop
    s.label->setText("Current Logfilesize :  100  Bytes");
    EXPECT_EQ(s.shown(), "Current Logfilesize :  100  Bytes") << "the first change is shown at once";
    QCoreApplication::processEvents();
    const int afterFirst = s.layoutRequests;
    for (int size = 101; size <= 150; ++size) {
        s.label->setText("Current Logfilesize :  " + QString::number(size) + "  Bytes");
        EXPECT_EQ(s.label->text(), "Current Logfilesize :  " + QString::number(size) + "  Bytes");
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(s.shown(), "Current Logfilesize :  100  Bytes");
    EXPECT_EQ(s.layoutRequests, afterFirst) << "waiting changes lay nothing out";
    s.label->showPendingText();
    EXPECT_EQ(s.shown(), "Current Logfilesize :  150  Bytes");
    EXPECT_EQ(s.label->text(), "Current Logfilesize :  150  Bytes");

    // Back to the text shown while another waits: the waiting one is dropped.
    s.label->setText("A");
    s.label->setText("B");
    s.label->setText("A");
    EXPECT_EQ(s.label->text(), "A");
    s.label->showPendingText();
    EXPECT_EQ(s.shown(), "A");

    // The batch ends by itself and shows the last change.
    s.label->setBatchInterval(Label::BatchIntervalMs);
    s.label->setText("C");
    s.label->setText("D");
    EXPECT_EQ(s.shown(), "C");
    testing::waitUntil([&] { return s.shown() == "D"; });
    EXPECT_EQ(s.shown(), "D");
    EXPECT_EQ(s.label->sizeHint(), QLabel("D").sizeHint()) << "its size follows the text shown";

    // Off screen every change is shown at once, a waiting one included.
    s.label->setText("E");
    s.window.hide();
    s.label->setText("F");
    EXPECT_EQ(s.shown(), "F");
    s.label->setText("G");
    EXPECT_EQ(s.shown(), "G");

    // Without batching, on screen too.
    s.window.show();
    s.label->setBatchedText(false);
    s.label->setText("H");
    s.label->setText("I");
    EXPECT_EQ(s.shown(), "I");
}

TEST(ComboBoxTest, SelectingAnotherEntryRunsClick)
{
    ComboBox combo;
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    combo.AddItem("SRV1");
    combo.AddItem("SRV2");
    combo.setListIndex(0);
    combo.setListIndex(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.Text(), "SRV1");
    combo.setListIndex(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(combo.Text(), "SRV2");
}

// The drop-down shows the chosen entry whatever chose it: adding entries chooses none, code chooses by index
// or by text, and a key on the drop-down chooses the next entry and runs Click.
TEST(ComboBoxTest, TheDropDownShowsTheChosenEntryAndAKeyChoosesTheNext)
{
    ComboBox combo;
    QComboBox* box = combo.findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    combo.show();
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    for (const char* name : {"SRV1", "SRV2", "SRV3"})
        combo.AddItem(name);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(combo.ListIndex(), -1);

    combo.setListIndex(1);
    EXPECT_EQ(box->currentText(), "SRV2");
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(combo.Text(), "SRV3");
    EXPECT_EQ(box->currentText(), "SRV3");

    combo.setText("SRV1");
    EXPECT_EQ(box->currentIndex(), 0);
    combo.AddItem("SRV4");
    EXPECT_EQ(box->currentIndex(), 0);
    combo.setText("elsewhere");
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(clicks, 2) << "code that sets the text runs no Click";

    combo.Clear();
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(combo.ListCount(), 0);
}

} // namespace
} // namespace wl
