// The pop-up on screen through a cycle of many failures: every failure is listed as it comes, the window is
// not laid out again nor its log-size label painted at each one, and it answers clicks and keys meanwhile.

#include "monitoring/MonitoringFixture.h"
#include "support/InputEvents.h"
#include "support/Waiting.h"

namespace wl::testing {
namespace {

// Counts the layout requests and paints a widget receives.
class EventCount final : public QObject {
public:
    explicit EventCount(QWidget* widget) { widget->installEventFilter(this); }
    int layouts = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++layouts;
        else if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

class PopUpCycleTest : public MonitoringFixture {};

TEST_F(PopUpCycleTest, ManyFailuresLayNothingOutEachTimeAndTheWindowAnswersMeanwhile)
{
    constexpr int Failures = 40;
    Form1& f = start();
    f.checkintervall("30"); // nothing watched yet: the pop-up has its caption and next scan
    QStringList records;
    for (int i = 0; i < Failures; ++i)
        records << "Dfs;Dfs;;;;;;";
    configure({{"SRV-A", records}}, false);
    Form4& popup = Form4::get();
    popup.Show();
    QCoreApplication::processEvents();
    // Long enough that the label's first batch lasts the cycle on a loaded machine.
    popup.Label3->setBatchInterval(60000);
    const EventCount window(&popup);
    const EventCount label(popup.Label3);

    // A click on the first row and the Down key while the list still takes rows; later the Clear button.
    int selectedAfterClick = 0;
    int selectedAfterKey = 0;
    int rowsAtClear = 0;
    tp().events().setHook([&](int) {
        ListView* list = popup.ListView1;
        if (list->count() == 10 && selectedAfterClick == 0) {
            const QPoint first = list->visualItemRect(list->topLevelItem(0)).center();
            mouse(list->viewport(), QEvent::MouseButtonPress, first, Qt::LeftButton);
            mouse(list->viewport(), QEvent::MouseButtonRelease, first, Qt::LeftButton);
            selectedAfterClick = list->selectedIndex();
            pressKey(list, Qt::Key_Down);
            selectedAfterKey = list->isSelected(2) ? list->selectedIndex() : -1;
        } else if (list->count() == 20 && rowsAtClear == 0) {
            rowsAtClear = list->count();
            click(popup.Command2);
        }
    });
    f.checkintervall("30");
    tp().events().setHook({});

    EXPECT_EQ(selectedAfterClick, 1);
    EXPECT_EQ(selectedAfterKey, 2);
    EXPECT_EQ(rowsAtClear, 20);
    ASSERT_EQ(popup.ListView1->count(), Failures - rowsAtClear) << "Clear emptied the list mid-cycle";
    EXPECT_EQ(popup.ListView1->subItem(1, 3), "Dfs");
    // One a failure would be 40; the start of the cycle and the window system may add one or two.
    EXPECT_LE(window.layouts, 4) << "a failure does not lay the pop-up out";
    EXPECT_LE(label.paints, 3) << "nor paint its log-size label";

    // The label gives the last size at once and shows it when its batch ends.
    const QString last = "Current Logfilesize :  " + QString::number(readFile("Jobs.log").size()) + "  Bytes";
    EXPECT_EQ(popup.Label3->text(), last);
    popup.Label3->setBatchInterval(Label::BatchIntervalMs);
    waitUntil([&] { return static_cast<const QLabel*>(popup.Label3)->text() == last; });
    EXPECT_EQ(static_cast<const QLabel*>(popup.Label3)->text(), last);
}

} // namespace
} // namespace wl::testing
