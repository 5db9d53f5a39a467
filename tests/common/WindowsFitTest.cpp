// Every window of the program at its default size, in the platform's own font: no text is cut off and no
// label stands off its row; the small dialogs are fixed dialogs; a restored position is brought onto the
// screen. The program is built twice, at the scale of 1 and of 1.5 (QT_SCALE_FACTOR), and runs these cases
// at each.
//
// With WARDLINE_WINDOW_SHOTS naming a folder, each window shown is also saved there as a picture of the
// whole screen (run it on a display with a window manager to see the frames the manager gives them).

#include "report/ReportFixture.h"
#include "support/CutTexts.h"
#include "support/InputEvents.h"

#include "alerts/Dialog.h"
#include "alerts/Form4.h"
#include "alerts/Form7.h"
#include "alerts/Form8.h"
#include "common/ColumnFit.h"
#include "console/Dialog1.h"
#include "console/Form5.h"
#include "monitoring/Form10.h"
#include "monitoring/Form2.h"
#include "monitoring/Form3.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/QtMessageBoxes.h"
#include "platform/scripted/FakeClock.h"
#include "platform/ui/WindowFit.h"
#include "report/Form11.h"
#include "report/Form6.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <functional>

#ifdef WARDLINE_SCALE_FACTOR
// Before the application exists, which reads it once. The test main gives the offscreen platform a screen
// of 1280 by 1024 pixels, 853 by 683 of them at 1.5 times scale.
[[maybe_unused]] static const bool scaled = (qputenv("QT_SCALE_FACTOR", WARDLINE_SCALE_FACTOR), true);
#endif

namespace wl::testing {
namespace {

// A moment whose date and time are about the widest a day can write: 28 December, two minutes to midnight.
const std::int64_t WideMoment = platform::FakeClock::localMs(2026, 12, 28, 23, 58, 58);

QString testName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    return name.replace(u'/', u'-');
}

// Lets the window be laid out and, on a display, framed; saves the screen when pictures are asked for.
void settle(QWidget& window)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QString folder = qEnvironmentVariable("WARDLINE_WINDOW_SHOTS");
    if (folder.isEmpty())
        return;
    window.raise();
    window.activateWindow();
    QElapsedTimer framing;
    framing.start();
    while (framing.elapsed() < 700)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(folder + u'/' + testName() + QStringLiteral(".png")))
        ADD_FAILURE() << "no picture saved in " << folder.toStdString();
}

class WindowsFitTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        tp().clock().advance(WideMoment - tp().clock().localNowMs());
    }

    void TearDown() override
    {
        // "Add Server" windows are no default instances: each test closes its own.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Dialog1*>(w))
                w->close();
        }
        ReportFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // The program with SRV-A (a running and a stopped service, each with actions) and SRV-B watched.
    Form1& run()
    {
        Form1& main =
            startThenConfigure({{"SRV-A", {"Spooler;Spooler;Alert;;;;;", "Dfs;Dfs;Alert;Restart Service;;;;"}},
                                {"SRV-B", {"Spooler;Spooler;;;;;;", "W3SVC;W3SVC;;;;;;"}}});
        globals().settings.autopopup = false;
        tp().msg().answerAll();
        return main;
    }

    static QStringList look(QWidget& window)
    {
        settle(window);
        return cutTexts(window);
    }
};

// ---- Texts ----------------------------------------------------------------------------------------------

struct WindowCase {
    const char* name;
    // Opens the window on the running program and returns it.
    std::function<QWidget&(Form1& main)> open;

    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

const WindowCase Windows[] = {
    {"MainWindow", [](Form1& main) -> QWidget& { return main; }},
    {"SetupWindow",
     [](Form1&) -> QWidget& {
         Form2::get().Show();
         return Form2::get();
     }},
    {"SetupAlert",
     [](Form1&) -> QWidget& {
         Form3::get().Show();
         return Form3::get();
     }},
    {"PopUp",
     [](Form1& main) -> QWidget& {
         main.Command9_Click(); // "&Check Services Now...": a row for every watched service
         Form4& popup = Form4::get();
         popup.Show();
         return popup;
     }},
    {"AboutBox",
     [](Form1& main) -> QWidget& {
         main.mnuAbout_Click();
         return Form5::get();
     }},
    {"ReportFilter",
     [](Form1&) -> QWidget& {
         Form9::get().Show();
         Form9::get().mnufilter_Click();
         return Form6::get();
     }},
    {"SmtpTest",
     [](Form1&) -> QWidget& {
         Form7::get().Show();
         return Form7::get();
     }},
    {"OutlookTest",
     [](Form1&) -> QWidget& {
         Form8::get().Show();
         return Form8::get();
     }},
    {"Report",
     [](Form1&) -> QWidget& {
         Form9::get().Show();
         return Form9::get();
     }},
    {"ServerProperties",
     [](Form1&) -> QWidget& {
         Form10::get().showFor(QStringLiteral("SRV-A"));
         return Form10::get();
     }},
    {"Automate",
     [](Form1&) -> QWidget& {
         Form9::get().Show();
         Form9::get().mnuautomate_Click();
         return Form11::get();
     }},
    {"EmailOptions",
     [](Form1&) -> QWidget& {
         Dialog::get().Show();
         return Dialog::get();
     }},
    {"AddServer", [](Form1&) -> QWidget& { return *Dialog1::open(); }},
};

class WindowTextsTest : public WindowsFitTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTextsTest, NoTextIsCutOff)
{
    Form1& main = run();
    QWidget& window = GetParam().open(main);
    ASSERT_TRUE(window.isVisible());
    const QStringList cut = look(window);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTextsTest, ::testing::ValuesIn(Windows),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows' dates and times in other forms than the C locale's: the columns hold them too.
class ListDatesTest : public WindowsFitTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListDatesTest, PopUpAndReportColumnsHoldTheLocalesDatesAndTimes)
{
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    Form1& main = run();
    main.Command9_Click();
    Form4& popup = Form4::get();
    popup.Show();
    ASSERT_GT(popup.ListView1->count(), 0);
    Form9& report = Form9::get();
    report.Show();
    ASSERT_GT(report.ListView1->count(), 0);
    for (QWidget* window : {static_cast<QWidget*>(&popup), static_cast<QWidget*>(&report)}) {
        const QStringList cut = look(*window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ListDatesTest, ::testing::Values("en_US", "de_DE", "fr_FR", "ja_JP"),
                         [](const auto& info) { return std::string(info.param); });

// A designed width that holds its caption stays as designed; only a caption, a date or a time that does
// not fit widens its column.
TEST_F(WindowsFitTest, ColumnsKeepTheirDesignedWidthWhereTheCaptionFits)
{
    run();
    Form9& report = Form9::get();
    report.Show();
    const int designed[] = {1500, 1500, 1500, 1500, 2000, 4000, 2000};
    QHeaderView* header = report.ListView1->header();
    for (int c = 0; c < 7; ++c) {
        const int width = report.ListView1->columnWidth(c);
        EXPECT_GE(width, designed[c] / TwipsPerPixel) << c;
        if (width > designed[c] / TwipsPerPixel) {
            EXPECT_TRUE(header->sectionSizeHint(c) == width ||
                        width == ColumnFit::cellWidth(*report.ListView1,
                                                      c == 0 ? ColumnFit::dateTexts() : ColumnFit::timeTexts()))
                << c;
        }
    }
}

// ---- Message boxes and the platform's own dialogs -------------------------------------------------------

// Runs act on the modal window once it is open; gives up after the wait bound so that no test hangs.
void whenModalOpens(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(qApp);
    auto started = std::make_shared<QDeadlineTimer>(WaitBoundMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), started] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && !started->hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (!modal) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        act(modal);
        modal->close();
    });
    poll->start(5);
}

struct BoxCase {
    const char* name;
    const char* prompt;
    int style;
    const char* title;

    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class MessageBoxFitTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxFitTest, ShowsItsWholeTitleAndTextAndHasAFixedSize)
{
    const BoxCase& c = GetParam();
    QStringList cut;
    bool fixed = false;
    Qt::WindowFlags flags;
    whenModalOpens([&](QWidget* box) {
        settle(*box);
        cut = cutTexts(*box);
        fixed = box->minimumSize() == box->maximumSize();
        flags = box->windowFlags();
    });
    platform::QtMessageBoxes().MsgBox(QString::fromLatin1(c.prompt), c.style, QString::fromLatin1(c.title));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(fixed);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// The program's shortest prompts make its narrowest boxes.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxFitTest,
    ::testing::Values(BoxCase{"Plain", "Item already exists !", 0, "Wardline"},
                      BoxCase{"Critical", "File not found!", 16, "Wardline"}, BoxCase{"Empty", "", 16, "Wardline"},
                      BoxCase{"Information", "Please select an Item ", 64, "Wardline"},
                      BoxCase{"Exclamation", "Invalid Servername !", 48, "Wardline"},
                      BoxCase{"Question", "Delete Logfile ?", 36, "Wardline"},
                      BoxCase{"ServiceManager", "Open Service failed.   Error  5", 16, "Service Manager"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComputerBrowserFitTest, ShowsItsWholeTitle)
{
    QStringList cut;
    whenModalOpens([&](QWidget* dialog) {
        settle(*dialog);
        cut = cutTexts(*dialog);
    });
    platform::QtDialogs().BrowseForComputer(nullptr, QStringLiteral("Select Computer :   "), {"SRV-FILE01"});
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// ---- Fixed dialogs --------------------------------------------------------------------------------------

const WindowCase SmallDialogs[] = {
    {"AboutBox",
     [](Form1& main) -> QWidget& {
         main.mnuAbout_Click();
         return Form5::get();
     }},
    {"AddServer", [](Form1&) -> QWidget& { return *Dialog1::open(); }},
    {"ServerProperties",
     [](Form1&) -> QWidget& {
         Form10::get().showFor(QStringLiteral("SRV-A"));
         return Form10::get();
     }},
    {"Automate",
     [](Form1&) -> QWidget& {
         Form9::get().Show();
         Form9::get().mnuautomate_Click();
         return Form11::get();
     }},
};

class FixedDialogTest : public WindowsFitTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(FixedDialogTest, HasAFixedBorderWithoutMinimiseAndMaximise)
{
    Form1& main = run();
    QWidget& dialog = GetParam().open(main);
    settle(dialog);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // Within the pixel that a scale of 1.5 may round the granted size by.
    const QSize apart = dialog.size() - dialog.minimumSize();
    EXPECT_TRUE(std::abs(apart.width()) <= 1 && std::abs(apart.height()) <= 1)
        << dialog.width() << "x" << dialog.height();
    EXPECT_TRUE(dialog.width() + 1 >= dialog.minimumSizeHint().width() &&
                dialog.height() + 1 >= dialog.minimumSizeHint().height());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FixedDialogTest, ::testing::ValuesIn(SmallDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixed dialogs take clicks and keys as before: a name typed into "Add Server" and its OK clicked adds
// the server; the about box's OK clicked closes it.
TEST_F(WindowsFitTest, FixedDialogsTakeClicksAndKeys)
{
    Form1& main = run();
    Dialog1* add = Dialog1::open();
    settle(*add);
    click(add->Text1);
    type(add->Text1, QStringLiteral("srv-new"));
    click(add->OKButton);
    EXPECT_GT(main.ListView2->findItem(QStringLiteral("SRV-NEW")), 0);

    main.mnuAbout_Click();
    settle(Form5::get());
    click(Form5::get().Command3);
    EXPECT_FALSE(DefaultInstance<Form5>::isLoaded());
}

// A fixed dialog opened afresh for a longer text takes the size that text needs, and its keys still work.
TEST_F(WindowsFitTest, ServerPropertiesFitsALongServerNameAndTakesTypedText)
{
    run();
    Form10& properties = Form10::get();
    properties.showFor(QStringLiteral("SRV-A"));
    settle(properties);
    properties.Frame1->setTitle(QStringLiteral("Properties of : ") + QString::fromUtf8("SRV-ÜBERWACHUNG-ÄÖ-") +
                                QString(50, u'W'));
    properties.Hide();
    properties.Show();
    settle(properties);
    const QStringList cut = cutTexts(properties);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();

    properties.Text1->setFocus();
    click(properties.Text1);
    type(properties.Text1, QStringLiteral("Alias"));
    EXPECT_EQ(properties.Text1->Text(), QStringLiteral("Alias"));
}

// ---- Restored positions ---------------------------------------------------------------------------------

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Whole on the area; a window whose minimum size is larger than the area lies at its left or top edge.
bool lies(const QRect& frame, const QRect& area)
{
    const bool across = frame.width() > area.width() ? frame.left() == area.left()
                                                     : frame.left() >= area.left() && frame.right() <= area.right();
    const bool down = frame.height() > area.height() ? frame.top() == area.top()
                                                     : frame.top() >= area.top() && frame.bottom() <= area.bottom();
    return across && down;
}

struct StoredPlace {
    const char* name;
    // The stored left and top in pixels, as offsets from the available area's right and bottom edges when
    // fromFarEdge.
    int left;
    int top;
    bool fromFarEdge;

    friend void PrintTo(const StoredPlace& c, std::ostream* os) { *os << c.name; }
};

const StoredPlace Places[] = {
    {"PartlyOffTheRight", -100, 40, true},
    {"PartlyOffTheBottom", 30, -60, true},
    {"FarOff", 100000, 100000, false},
    {"LeftAndAbove", -5000, -5000, false},
};

int storedTwips(const StoredPlace& p, bool horizontal)
{
    const QRect area = availableArea();
    const int offset = horizontal ? p.left : p.top;
    const int pixels = p.fromFarEdge ? (horizontal ? area.right() : area.bottom()) + offset : offset;
    return pixels * TwipsPerPixel;
}

class RestoredPlaceTest : public WindowsFitTest, public ::testing::WithParamInterface<StoredPlace> {};

TEST_P(RestoredPlaceTest, MainWindowComesBackWholeOnTheScreen)
{
    writeFile("Settings", QByteArray("True\r\nTrue\r\n5\r\n1\r\nTrue\r\nTrue\r\nTrue\r\n\r\n\r\n\r\n\r\n") +
                              QByteArray::number(storedTwips(GetParam(), true)) + "\r\n" +
                              QByteArray::number(storedTwips(GetParam(), false)) +
                              "\r\n\r\n\r\nFalse\r\nFalse\r\n1000\r\n\r\neof\r\n");
    Form1& main = run();
    EXPECT_TRUE(lies(main.frameGeometry(), availableArea()))
        << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.frameGeometry().width() << "x"
        << main.frameGeometry().height();
}

TEST_P(RestoredPlaceTest, PopUpComesBackWholeOnTheScreen)
{
    run();
    Form4::get().Unload(unloadmode::FormCode);
    globals().settings.popupleft.setNumber(storedTwips(GetParam(), true));
    globals().settings.popuptop.setNumber(storedTwips(GetParam(), false));
    Form4& popup = Form4::get();
    popup.Show();
    settle(popup);
    EXPECT_TRUE(lies(popup.frameGeometry(), availableArea()))
        << popup.frameGeometry().x() << "," << popup.frameGeometry().y();
}

TEST_P(RestoredPlaceTest, ReportComesBackWholeOnTheScreen)
{
    run();
    SettingsValues& s = globals().settings;
    s.reportleft.setNumber(storedTwips(GetParam(), true));
    s.reporttop.setNumber(storedTwips(GetParam(), false));
    s.reportwidth.setNumber(600 * TwipsPerPixel);
    s.reportheight.setNumber(300 * TwipsPerPixel);
    Form9& report = Form9::get();
    report.Show();
    settle(report);
    EXPECT_TRUE(lies(report.frameGeometry(), availableArea()))
        << report.frameGeometry().x() << "," << report.frameGeometry().y();
}

INSTANTIATE_TEST_SUITE_P(Stored, RestoredPlaceTest, ::testing::ValuesIn(Places),
                         [](const auto& info) { return std::string(info.param.name); });

// A window larger than the screen (the designed sizes at 1.5 times scale on a small screen) is made as small
// as the screen, and a place on the screen is kept as it is.
TEST_F(WindowsFitTest, ReportLargerThanTheScreenShrinksToIt)
{
    run();
    const QRect area = availableArea();
    SettingsValues& s = globals().settings;
    s.reportleft.setNumber((area.left() + 10) * TwipsPerPixel);
    s.reporttop.setNumber((area.top() + 10) * TwipsPerPixel);
    s.reportwidth.setNumber((area.width() * 2) * TwipsPerPixel);
    s.reportheight.setNumber((area.height() * 2) * TwipsPerPixel);
    Form9& report = Form9::get();
    report.Show();
    settle(report);
    EXPECT_TRUE(lies(report.frameGeometry(), area));
    // As large as the area less the frame the manager puts around it.
    EXPECT_GT(report.frameGeometry().width(), area.width() - 50);
    EXPECT_GT(report.frameGeometry().height(), area.height() - 80);

    report.ListView1->clearRows();
    ASSERT_TRUE(report.Unload(unloadmode::FormCode));
    s.reportleft.setNumber((area.left() + 10) * TwipsPerPixel);
    s.reporttop.setNumber((area.top() + 10) * TwipsPerPixel);
    s.reportwidth.setNumber(300 * TwipsPerPixel);
    s.reportheight.setNumber(200 * TwipsPerPixel);
    Form9& again = Form9::get();
    again.Show();
    EXPECT_EQ(again.frameGeometry().topLeft(), area.topLeft() + QPoint(10, 10));
}

// The placing rule on screens side by side, with the frame's margins.
struct PlaceCase {
    const char* name;
    QRect frame;
    QSize minimumInner;
    QRect placed;

    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class PlacedOnScreenTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacedOnScreenTest, LiesOnTheAreaHoldingMostOfIt)
{
    const QList<QRect> areas{QRect(0, 30, 1000, 700), QRect(1000, 0, 800, 600)};
    const QMargins margins(2, 20, 2, 4);
    EXPECT_EQ(platform::placedOnScreen(GetParam().frame, margins, GetParam().minimumInner, areas, areas[0]),
              GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacedOnScreenTest,
    ::testing::Values(
        PlaceCase{"WholeOnTheFirst", QRect(10, 40, 400, 300), QSize(), QRect(10, 40, 400, 300)},
        PlaceCase{"WholeOnTheSecond", QRect(1200, 100, 400, 300), QSize(), QRect(1200, 100, 400, 300)},
        PlaceCase{"AcrossTheEdgeMostlyOnTheSecond", QRect(900, 100, 400, 300), QSize(), QRect(1000, 100, 400, 300)},
        PlaceCase{"OffTheBottomOfTheSecond", QRect(1100, 500, 400, 300), QSize(), QRect(1100, 300, 400, 300)},
        PlaceCase{"AboveThePanel", QRect(100, 0, 400, 300), QSize(), QRect(100, 30, 400, 300)},
        PlaceCase{"OnNoScreenGoesToThePrimary", QRect(5000, 5000, 400, 300), QSize(), QRect(600, 430, 400, 300)},
        PlaceCase{"LargerThanTheScreenShrinks", QRect(100, 100, 1500, 900), QSize(), QRect(0, 30, 1000, 700)},
        PlaceCase{"NotBelowItsMinimum", QRect(100, 100, 1500, 900), QSize(1196, 500), QRect(0, 30, 1200, 700)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wl::testing
