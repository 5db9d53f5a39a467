/*
 * Builds the report window and runs its timed cycle, from a one-second tick to rows in ListView1
 * and, when enough have gathered, to a text file. Timer1_Timer decides whether a pass is due;
 * checkservices then sets the next time, has Form1 run the traversal while reportactive is set,
 * flushes the list and calls autoExport. Settings and report state live in globals(), and
 * checkLinks() holds pointers to the timer and the list from Form_Load until Form_Unload. Message
 * boxes and DoEvents let ticks in while code here has not returned, so m_busy keeps the load and
 * the cycles from nesting. Rows are lost only through clearing or unloading, so the manual paths
 * ask first and look at exportcancelled after an export.
 */
#include "report/Form9.h"

#include "common/ColumnFit.h"
#include "common/DataFolder.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "common/NoWaiting.h"
#include "common/TextFiles.h"
#include "common/Val.h"
#include "console/Form1.h"
#include "console/ServiceHandOff.h"
#include "monitoring/CheckLinks.h"
#include "monitoring/Form10.h"
#include "monitoring/TraversalGuard.h"
#include "platform/Platform.h"
#include "platform/ui/WindowFit.h"
#include "report/Form11.h"
#include "report/Form6.h"
#include "report/ReportExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace wl {

namespace {

constexpr char Title[] = "Wardline";
constexpr char SaveBeforeClosing[] = "Do you want to save the contents before closing  ?       ";
constexpr char SaveBeforeClearing[] = "Do you want to save the contents before clearing ?       ";
constexpr char NoServicesText[] =
    "There are no Services to be monitored,  please configure Services to be monitored !    ";
constexpr char SelectItemText[] = "Please select an Item ";
constexpr char Acknowledged[] = "Acknowledged";

constexpr int DefaultInterval = 5;
constexpr int MaxInterval = 60;
constexpr int DefaultSortColumn = 1;

// Widths are in twips. The order of the columns is also a stored format: the cell indexes below
// and the saved sort column count from 0 in this table, so inserting or moving an entry means
// changing those indexes and gives saved values another meaning.
constexpr ReportList::Column ReportColumns[] = {
    {"Date:", 1500},
    {"Time:", 1500},
    {"Computer:", 1500},
    {"Service:", 1500},
    {"State:", 2000},
    {"Action if Service fails:", 4000},
    {"Acknowledgement:", 2000},
};

// Cells of a row (0-based sub-items).
constexpr int ComputerCell = 2;
constexpr int ServiceCell = 3;
constexpr int AcknowledgementCell = 6;

platform::Platform& pf()
{
    return platform::platform();
}

int px(int twips)
{
    return twips / TwipsPerPixel;
}

// A stored coordinate as twips, held within what a window can take.
int twips(double value)
{
    // Both tests are negated so that a NaN, for which every comparison is false, takes the first
    // branch. Without this, NaN or a huge value would reach the cast to int, where the result is
    // undefined.
    constexpr double bound = 10000000.0;
    if (!(value > -bound))
        return static_cast<int>(-bound);
    if (!(value < bound))
        return static_cast<int>(bound);
    return static_cast<int>(value);
}

// Tests only how the text begins: optional blanks, an optional sign, then a digit or a point
// followed by a digit. "5 min", "- 5" and ".5" pass; an empty text, "abc" and "." do not.
bool readsAsNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[ \\t\\n]*[-+]?[ \\t\\n]*(\\d|\\.\\d)"));
    return number.match(text).hasMatch();
}

// The stored interval as whole minutes: a value from 1 to 60 rounded to the nearest minute; empty, not a
// number or outside 1 to 60 gives 5.
int storedInterval(const NumberText& stored)
{
    if (stored.isEmpty() || !readsAsNumber(stored.text()))
        return DefaultInterval;
    const double minutes = stored.value();
    // The range is tested before rounding, so 0.7 and 60.4 both give 5, while 2.5 passes and
    // becomes 3. The negated form also sends a NaN to the default.
    if (!(minutes >= 1 && minutes <= MaxInterval))
        return DefaultInterval;
    return static_cast<int>(std::round(minutes));
}

// The stored sort column, a column of the list; not a number or any other value gives the Time column.
int storedSortColumn(const NumberText& stored)
{
    if (!readsAsNumber(stored.text()))
        return DefaultSortColumn;
    // Here rounding comes before the range test, the reverse of storedInterval: 6.4 becomes 6 and
    // is accepted, 6.5 becomes 7, which is past the last of the seven columns, and falls back to
    // 1.
    const double column = std::round(stored.value());
    if (!(column >= 0 && column < static_cast<int>(std::size(ReportColumns))))
        return DefaultSortColumn;
    return static_cast<int>(column);
}

// Holds a flag set for as long as it lives, restoring what it held before.
class FlagHolder final {
public:
    // Because the earlier value is remembered, holders can nest: an inner one finds true and puts
    // true back, and only the outermost returns the flag to false.
    explicit FlagHolder(bool& flag) : m_flag(flag), m_before(std::exchange(flag, true)) {}
    ~FlagHolder() { m_flag = m_before; }
    FlagHolder(const FlagHolder&) = delete;
    FlagHolder& operator=(const FlagHolder&) = delete;

private:
    // Held by reference, so the flag must outlive the holder. Restoring in the destructor covers
    // the early returns of Form_Load and checkservices.
    bool& m_flag;
    bool m_before;
};

// Copies the folder from the main window's Text7 into the shared state before forming the path, so
// a folder changed there counts from the next call on.
QString dataFile(const char* name)
{
    globals().console.datapath = Form1::get().Text7->Text();
    return DataFolder::path(QString::fromLatin1(name));
}

// A main window that is not loaded gives false, the same answer as a program still running.
// Callers ask this after anything that ran messages or a traversal.
bool programEnded()
{
    const Form1* main = DefaultInstance<Form1>::ifLoaded();
    return main && main->programended;
}

} // namespace

// The controls are built once here, while Form_Load and Form_Unload may run several times on the
// same object. Whatever must start afresh with a load therefore has to be reset in those two.
Form9::Form9()
{
    setWindowTitle("Wardline Instant Report");
    keepObjectWhenUnloaded();
    buildWindow();
    m_frameWait.setSingleShot(true);
    m_frameWait.setInterval(50);
    connect(&m_frameWait, &QTimer::timeout, this, &Form9::fitToFrame);
}

// A link is cleared only while it still points to this window's own control, so a link that has
// since been set to something else is left alone.
Form9::~Form9()
{
    if (checkLinks().reportTimer == Timer1)
        checkLinks().reportTimer = nullptr;
    if (checkLinks().reportRows == ListView1)
        checkLinks().reportRows = nullptr;
}

// Positions are given in twips and converted by px(). Signals are connected last, so the values
// set during building, such as the scroll bar's -1, do not run handlers that write to the
// settings.
void Form9::buildWindow()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    menuBar = new QMenuBar(this);
    root->setMenuBar(menuBar);
    mnufile = menuBar->addMenu("&File");
    mnuexport = mnufile->addAction("Export in Textfile...");
    mnufile->addSeparator();
    mnuclose = mnufile->addAction("Exit");
    mnureport = menuBar->addMenu("&Report");
    mnustopreport = mnureport->addAction("Stop Report");
    mnureport->addSeparator();
    mnustartreport = mnureport->addAction("Start Report");
    mnureport->addSeparator();
    mnufilter = mnureport->addAction("Filter...");
    mnureport->addSeparator();
    mnuautomate = mnureport->addAction("Automate...");
    mnureport->addSeparator();
    mnuclear = mnureport->addAction("Clear Contents");
    mnucontext = new QMenu("context menu", this);
    mnugotoservice = mnucontext->addAction("Goto Service...");
    mnucontext->addSeparator();
    mnuaknowledge = mnucontext->addAction("Acknowledge");
    mnucontext->addSeparator();
    mnushowproperties = mnucontext->addAction("Properties...");

    m_client = new QWidget(this);
    root->addWidget(m_client, 1);
    // Without a width the control takes the size its text needs at the current font; with one it
    // gets exactly the given rectangle.
    auto place = [](QWidget* w, int left, int top, int width = 0, int height = 0) {
        if (width > 0)
            w->setGeometry(px(left), px(top), px(width), px(height));
        else {
            w->adjustSize();
            w->move(px(left), px(top));
        }
    };
    Label2 = new QLabel("Set Interval for reporting Services:", m_client);
    place(Label2, 600, 120);
    Label1 = new QLabel("Label1", m_client);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label1, 3240, 120, 375, 285);
    VScroll1 = new QScrollBar(Qt::Vertical, m_client);
    // The range is negative because a vertical scroll bar's value falls towards its top: the up
    // arrow goes from -5 to -6, which the user sees as 5 minutes becoming 6.
    VScroll1->setRange(-MaxInterval, -1);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(-1);
    place(VScroll1, 3600, 120, 255, 285);
    Label3 = new QLabel("Minutes", m_client);
    place(Label3, 3960, 120);
    // The status holds up to the whole filter text: it spans the window rather than its designed 5130.
    Label4 = new QLabel("Next Scan :", m_client);
    place(Label4, 45, 480, 12885 - 90, 285);
    Label5 = new QLabel("Sortorder:", m_client);
    place(Label5, 600, 840);
    Option1 = new QRadioButton("Ascending", m_client);
    place(Option1, 1800, 840);
    Option2 = new QRadioButton("Descending", m_client);
    place(Option2, 3360, 840);
    // Controls of one row never overlap, whatever the font makes of the designed positions, and its labels
    // stand level with the others: as high as the row's highest control, their text centred in it.
    for (const auto& row :
         {std::vector<QWidget*>{Label2, Label1, VScroll1, Label3}, std::vector<QWidget*>{Label5, Option1, Option2}}) {
        // The height is measured over the whole row first, since the labels can only be stretched
        // once the highest control is known.
        int height = 0;
        for (const QWidget* w : row)
            height = std::max(height, w->height());
        for (QWidget* w : row) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                label->resize(label->width(), height);
                label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
            }
        }
        // Works from left to right so that a shift is passed on to the controls after it. right()
        // is the last pixel inside the neighbour: at x 40 and width 100 it is 139, so the next
        // control starts at 145 or later, leaving at least five free pixels.
        for (std::size_t i = 1; i < row.size(); ++i) {
            const int right = row[i - 1]->geometry().right() + 6;
            if (row[i]->x() < right)
                row[i]->move(right, row[i]->y());
        }
    }

    ListView1 = new ReportList(m_client);
    ListView1->setGeometry(px(40), px(1100), px(12885 - 200), px(8025 - 1900));

    // The timer gets its callback and interval here but is enabled in Form_Load. One second is
    // only how often the due time is looked at; the spacing of passes comes from nextreporttime.
    Timer1 = new WindowTimer(this, [this] { Timer1_Timer(); });
    Timer1->setInterval(1000);

    resize(px(12885), px(8025) + menuBar->sizeHint().height());

    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    // Qt reports the logical index of the section, while the handler takes the 1-based position on
    // the screen, hence the conversion and the added 1.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int logical) { ListView1_ColumnClick(ListView1->header()->visualIndex(logical) + 1); });
    ListView1->DblClick = [this] { ListView1_DblClick(); };
    ListView1->MouseDown = [this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); };
    connect(mnuexport, &QAction::triggered, this, [this] { mnuexport_Click(); });
    connect(mnuclose, &QAction::triggered, this, [this] { mnuclose_Click(); });
    connect(mnustopreport, &QAction::triggered, this, [this] { mnustopreport_Click(); });
    connect(mnustartreport, &QAction::triggered, this, [this] { mnustartreport_Click(); });
    connect(mnufilter, &QAction::triggered, this, [this] { mnufilter_Click(); });
    connect(mnuautomate, &QAction::triggered, this, [this] { mnuautomate_Click(); });
    connect(mnuclear, &QAction::triggered, this, [this] { mnuclear_Click(); });
    connect(mnugotoservice, &QAction::triggered, this, [this] { mnugotoservice_Click(); });
    connect(mnuaknowledge, &QAction::triggered, this, [this] { mnuaknowledge_Click(); });
    connect(mnushowproperties, &QAction::triggered, this, [this] { mnushowproperties_Click(); });
}

// ---- Status label ----------------------------------------------------------------------------------------

void Form9::setFilterWords()
{
    // A filter that is off gives an empty word, which the status texts still surround with their
    // blanks. The label does not follow by itself: it has to be set again from runningStatus or
    // stoppedStatus.
    const SettingsValues& s = globals().settings;
    ReportState& r = globals().report;
    r.filtertextrunning = s.reportrunning ? QStringLiteral("running") : QString();
    r.filtertextnotrunning = s.reportnotrunning ? QStringLiteral("not running") : QString();
    r.filtertexterrors = s.reporterrors ? QStringLiteral("errors") : QString();
}

QString Form9::runningStatus()
{
    const ReportState& r = globals().report;
    return QStringLiteral("Next at:  ") + r.nextreporttime + QStringLiteral(" Filter: ") + r.filtertextrunning + u' ' +
           r.filtertextnotrunning + u' ' + r.filtertexterrors;
}

QString Form9::stoppedStatus()
{
    const ReportState& r = globals().report;
    return QStringLiteral("Next at: Report Stopped  Filter: ") + r.filtertextrunning + u' ' + r.filtertextnotrunning +
           u' ' + r.filtertexterrors;
}

// ---- Load, activation, resize, close --------------------------------------------------------------------

void Form9::Form_Load()
{
    // Held until the load returns, including its message boxes. Timer1 is enabled below before the
    // first pass, and this flag makes its early ticks return without starting a cycle.
    const FlagHolder busy(m_busy);
    SettingsValues& s = globals().settings;
    ReportState& r = globals().report;
    checkLinks().reportTimer = Timer1;
    checkLinks().reportRows = ListView1;

    applyStoredGeometry();

    Timer1->setEnabled(true);

    // The scroll bar signals only a real change. With a stored interval of 1 it may already stand
    // at -1, so the handler is called directly; otherwise Label1 would keep its placeholder text,
    // and the next time is computed from that label.
    const int minutes = storedInterval(s.reportinterval);
    if (VScroll1->value() == -minutes)
        VScroll1_Change();
    else
        VScroll1->setValue(-minutes);

    ListView1->setColumns(ReportColumns, static_cast<int>(std::size(ReportColumns)));
    // The rows' dates and times are the platform's forms: their columns hold the widest of them.
    ColumnFit::widen(*ListView1, 0, ColumnFit::cellWidth(*ListView1, ColumnFit::dateTexts()));
    ColumnFit::widen(*ListView1, 1, ColumnFit::cellWidth(*ListView1, ColumnFit::timeTexts()));
    // A stored height of 0 means that no geometry has been saved yet, the same test as in
    // applyStoredGeometry.
    if (s.reportheight.value() == 0)
        holdColumns();

    // A pass that meets a running traversal is put off to the first tick after it.
    if (TraversalGuard::running())
        m_loadPassPending = true;
    else
        reportPass();
    if (programEnded())
        return;

    // Counted from the end of the load's pass, in milliseconds: 5 minutes add 300000. Label1 must
    // already hold the interval, which the scroll bar step above sees to.
    r.nextreporttime = DateText::dateTime(DateText::now() + static_cast<std::int64_t>(val(Label1->text()) * 60000));
    setFilterWords();
    Label4->setText(runningStatus());

    // noservicesconfigured stops Timer1_Timer from starting cycles, so it is lifted as soon as the
    // file exists. servicesConfigured then also looks at the first line and tells the user if it
    // is empty; its result is not needed here.
    const QString computers = dataFile(datafile::Computers);
    if (TextFiles::exists(computers))
        r.noservicesconfigured = false;
    servicesConfigured();
}

// The rows reach the list with the flush after the traversal, so code that needs the finished list
// must come after this call.
void Form9::reportPass()
{
    ReportState& r = globals().report;
    r.reportactive = true;
    Form1::get().triggerimmediate();
    r.reportactive = false;
    ListView1->flush();
}

// Any fit left from an earlier load is dropped before the early return, so that a load without
// stored geometry does not inherit an old wanted size.
void Form9::applyStoredGeometry()
{
    const SettingsValues& s = globals().settings;
    m_outerWanted = QSize();
    m_frameWaits = 0;
    m_frameWait.stop();
    if (s.reportheight.value() == 0)
        return;
    // The stored frame, whole on the screen.
    const QRect stored(px(twips(s.reportleft.value())), px(twips(s.reporttop.value())),
                       px(twips(s.reportwidth.value())), px(twips(s.reportheight.value())));
    const QRect placed = platform::frameOnScreen(*this, stored);
    const int width = placed.width() * TwipsPerPixel;
    const int height = placed.height() * TwipsPerPixel;
    setLeft(placed.left() * TwipsPerPixel);
    setTop(placed.top() * TwipsPerPixel);
    setWidth(width);
    setHeight(height);
    // Before its first showing the window knows no frame: the size it has is the inner size, and the frame
    // the window manager puts around it would add to the stored size.
    if (frameGeometry().size() == size())
        m_outerWanted = placed.size();
}

// Adds the header length, both frame edges and a scroll bar's width, then the 200 twips that
// Form_Resize takes off again. It only widens: a window that is already wide enough keeps its
// size.
void Form9::holdColumns()
{
    // The list is 200 twips narrower than the window (Form_Resize), with room for its vertical scroll bar.
    const int list = ListView1->header()->length() + 2 * ListView1->frameWidth() +
                     ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
    const int wanted = list + px(200);
    if (width() < wanted)
        resize(wanted, height());
}

// The base class handles the event first, so fitToFrame measures the geometry after the change.
// The four events listed are moments at which the window manager's frame may have become known.
bool Form9::event(QEvent* event)
{
    const bool handled = Form::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        fitToFrame();
        break;
    default:
        break;
    }
    return handled;
}

void Form9::fitToFrame()
{
    if (!m_outerWanted.isValid() || !isVisible())
        return;
    // The difference between outer and inner size is the frame. For a wanted 800 x 600 and a frame
    // of 8 x 31 the inner size asked for is 792 x 569; once the outer size measures 800 x 600 the
    // wanted size is cleared and the fitting ends.
    const QSize frame = frameGeometry().size() - size();
    if (!frame.isNull()) {
        if (frameGeometry().size() == m_outerWanted) {
            m_outerWanted = QSize();
            m_frameWait.stop();
            return;
        }
        resize((m_outerWanted - frame).expandedTo(QSize(1, 1)));
    }
    // Until the outer size is the wanted one, for about two seconds: the manager may report the frame late,
    // or apply the size it placed the window with after the resize; a platform without frames (offscreen)
    // never reports one.
    constexpr int FrameWaits = 40;
    // Move and resize events can arrive in bursts. While a wait is running they do not start or
    // count another, so the limit of 40 measures time, 40 times 50 ms, and not the number of
    // events.
    if (m_frameWait.isActive())
        return;
    // Gives up and leaves the window at the size it has. Without this limit, a size the manager
    // refuses would be asked for again as long as the window is visible.
    if (m_frameWaits >= FrameWaits) {
        m_outerWanted = QSize();
        return;
    }
    ++m_frameWaits;
    m_frameWait.start();
}

// Only the first line decides: a file that starts with an empty line counts as unconfigured
// whatever follows. In that case the rows are removed before the box opens, so no stale results
// stand behind the message.
bool Form9::servicesConfigured()
{
    const QString computers = dataFile(datafile::Computers);
    bool configured = TextFiles::exists(computers);
    if (configured) {
        const LinesRead first = TextFiles::readLines(computers, 1);
        configured = !first.lines.isEmpty() && !first.lines[0].isEmpty();
    }
    if (configured)
        return true;
    ListView1->clearRows();
    pf().ui.msg->MsgBox(QString::fromLatin1(NoServicesText), platform::mb::Exclamation, QString::fromLatin1(Title));
    return false;
}

void Form9::Form_Activate()
{
    SettingsValues& s = globals().settings;
    // Lifts the hold that an earlier cycle without services put on Timer1_Timer, so the next due
    // tick looks at the Computers file again after the user has been elsewhere to configure it.
    globals().report.noservicesconfigured = false;

    if (s.sortascending) {
        m_sortOrder = Qt::AscendingOrder;
        // setChecked does not emit clicked, the signal the handler is connected to, so the handler
        // is called by hand. It must come second because it tests isChecked.
        Option1->setChecked(true);
        Option1_Click();
    } else {
        m_sortOrder = Qt::DescendingOrder;
        Option2->setChecked(true);
        Option2_Click();
    }
    m_sortKey = storedSortColumn(s.sortcolumn);
    ListView1->sortItems(m_sortKey, m_sortOrder);

    // From the first activation on the stored height is no longer 0, so later loads restore this
    // geometry instead of fitting the width to the columns.
    s.reportleft.setNumber(Left());
    s.reporttop.setNumber(Top());
    s.reportwidth.setNumber(Width());
    s.reportheight.setNumber(Height());
}

void Form9::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

void Form9::Form_Resize()
{
    // Resize events can come before buildWindow has created the list; the member starts as null
    // for this test.
    if (!ListView1)
        return;
    QRect g = ListView1->geometry();
    g.moveTo(px(40), px(1100));
    // The list is kept 200 twips narrower and 1900 lower than the window: at 12885 by 8025 it gets
    // 12685 by 6125. A negative result leaves the earlier extent in place, since a rectangle
    // cannot take it.
    const int width = Width() - 200;
    const int height = Height() - 1900;
    if (width >= 0)
        g.setWidth(px(width));
    if (height >= 0)
        g.setHeight(px(height));
    ListView1->setGeometry(g);
}

// Stores the geometry, then lets rows still in the list decide: with none, cancel stays as it came
// in; otherwise the user's answer sets it.
void Form9::Form_QueryUnload(bool& cancel, int /*unloadMode*/)
{
    ReportState& r = globals().report;
    SettingsValues& s = globals().settings;
    r.exportcancelled = false;
    r.reportactive = false;

    // Without a primary screen the limit is practically infinite, so the size is stored. The
    // division keeps the multiplication by TwipsPerPixel below from overflowing an int.
    QSize screen(INT_MAX / TwipsPerPixel, INT_MAX / TwipsPerPixel);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    // A position at or beyond the left or top edge, and a size as large as the screen or larger,
    // are not stored; the last ordinary values stay in the settings.
    if (Left() > 0)
        s.reportleft.setNumber(Left());
    if (Top() > 0)
        s.reporttop.setNumber(Top());
    if (Width() < screen.width() * TwipsPerPixel)
        s.reportwidth.setNumber(Width());
    if (Height() < screen.height() * TwipsPerPixel)
        s.reportheight.setNumber(Height());

    if (ListView1->count() == 0)
        return;
    cancel = !mayClose();
}

void Form9::Form_Unload(bool& /*cancel*/)
{
    // The rows and the cycle end with the window's load; the next use loads it afresh.
    Timer1->setEnabled(false);
    // The links go before the rows are cleared, and only if they are still this window's own, as
    // in the destructor.
    if (checkLinks().reportTimer == Timer1)
        checkLinks().reportTimer = nullptr;
    if (checkLinks().reportRows == ListView1)
        checkLinks().reportRows = nullptr;
    ListView1->clearRows();
    // The object outlives the unload, so what a new one would start with is restored by hand.
    // Clearing the wanted size also makes a frame wait that is still running end without effect.
    m_loadPassPending = false;
    m_outerWanted = QSize();
    Label1->setText(QStringLiteral("Label1"));
    Label4->setText(QStringLiteral("Next Scan :"));
}

// Yes allows closing only if the export wrote the rows; a cancelled dialog, a refused replacement
// or a failed write keeps the window open. No allows it at once, and any other answer keeps it
// open.
bool Form9::mayClose()
{
    ReportState& r = globals().report;
    const int answer =
        pf().ui.msg->MsgBox(QString::fromLatin1(SaveBeforeClosing), platform::mb::YesNoCancel | platform::mb::Question,
                            QString::fromLatin1(Title));
    if (answer == platform::mb::Yes) {
        mnuexport_Click();
        if (r.exportcancelled) {
            r.exportcancelled = false;
            return false;
        }
        return true;
    }
    return answer == platform::mb::No;
}

// Asks the same question as the close box, but then hides the window; the rows are not cleared
// here.
void Form9::mnuclose_Click()
{
    globals().report.reportactive = false;
    if (ListView1->count() == 0 || mayClose())
        Hide();
}

// ---- Sorting and interval -------------------------------------------------------------------------------

void Form9::Option1_Click()
{
    // Only records the choice. The rows are sorted anew at the next click on a header or the next
    // activation, which both take the order from the buttons or this setting.
    if (Option1->isChecked())
        globals().settings.sortascending = true;
}

void Form9::Option2_Click()
{
    if (Option2->isChecked())
        globals().settings.sortascending = false;
}

void Form9::ListView1_ColumnClick(int position)
{
    if (Option1->isChecked())
        m_sortOrder = Qt::AscendingOrder;
    else if (Option2->isChecked())
        m_sortOrder = Qt::DescendingOrder;
    timerwasenabled = Timer1->Enabled();
    if (timerwasenabled)
        Timer1->setEnabled(false);
    // The setting and the key count from 0 while the position counts from 1: a click on
    // "Service:", the fourth header, stores 3.
    globals().settings.sortcolumn.setNumber(position - 1);
    m_sortKey = position - 1;
    ListView1->sortItems(m_sortKey, m_sortOrder);
    if (timerwasenabled)
        Timer1->setEnabled(true);
}

void Form9::VScroll1_Change()
{
    // A value of -5 shows and stores 5. The next time already set is not recomputed, so a new
    // interval first counts when the following cycle starts.
    const int minutes = std::abs(VScroll1->value());
    Label1->setText(QString::number(minutes));
    globals().settings.reportinterval.setNumber(minutes);
}

// ---- Context menu and the rows ---------------------------------------------------------------------------

void Form9::ListView1_MouseDown(int button, int /*shift*/, int /*x*/, int /*y*/)
{
    if (button != 2)
        return;
    // Row numbers start at 1, and 0 means no row.
    const int row = ListView1->selectedIndex();
    if (row == 0) {
        mnuaknowledge->setEnabled(true);
    } else {
        // The computer cell's colour decides: a green row has nothing to acknowledge, a red one
        // has. Any other colour, such as the cyan of an acknowledged row, leaves the menu item as
        // the last right click set it.
        const QColor colour = ListView1->subItemColor(row, ComputerCell);
        if (colour == green())
            mnuaknowledge->setEnabled(false);
        else if (colour == red())
            mnuaknowledge->setEnabled(true);
    }

    // An empty list overrides what was set above: the menu still opens, with its three items
    // disabled.
    if (ListView1->count() == 0) {
        mnuaknowledge->setEnabled(false);
        mnushowproperties->setEnabled(false);
        mnugotoservice->setEnabled(false);
        pf().ui.dialogs->PopupMenu(this, *mnucontext);
        return;
    }
    if (row == 0 || !ListView1->isSelected(row)) {
        pf().ui.msg->MsgBox(QString::fromLatin1(SelectItemText), platform::mb::Information, QString::fromLatin1(Title));
        return;
    }
    mnushowproperties->setEnabled(true);
    mnugotoservice->setEnabled(true);
    pf().ui.dialogs->PopupMenu(this, *mnucontext);
}

// Both tests are needed because the list may name a current row that is not selected. Callers get
// 0 in that case and do nothing.
int Form9::selectedRow() const
{
    const int row = ListView1->selectedIndex();
    return row != 0 && ListView1->isSelected(row) ? row : 0;
}

void Form9::mnuaknowledge_Click()
{
    // Nothing without a selected row: a due pass may have emptied or changed the list under the menu.
    const int row = selectedRow();
    if (row == 0)
        return;
    // The colour goes on the same cell that the right-click handler reads, so both must keep using
    // ComputerCell.
    ListView1->setSubItemColor(row, ComputerCell, cyan());
    ListView1->setSubItem(row, AcknowledgementCell, QString::fromLatin1(Acknowledged));
}

void Form9::showError(int number, const QString& description)
{
    setMousePointer(pointer::Default);
    pf().ui.msg->MsgBox(QStringLiteral(" Error  ") + QString::number(number) + QStringLiteral("  occured:   ") +
                            description,
                        platform::mb::Critical, QString::fromLatin1(Title));
}

void Form9::ListView1_DblClick()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    const QString computer = ListView1->subItem(row, ComputerCell);
    const QString service = ListView1->subItem(row, ServiceCell);
    if (!ServiceHandOff::run(computer, service))
        showError(ServiceHandOff::ObjectNotSet, QString::fromLatin1(ServiceHandOff::ObjectNotSetText));
}

void Form9::mnugotoservice_Click()
{
    ListView1_DblClick();
}

void Form9::mnushowproperties_Click()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    Form10::get().showFor(ListView1->subItem(row, ComputerCell));
}

// ---- Report menu -----------------------------------------------------------------------------------------

void Form9::mnustartreport_Click()
{
    // Only the label and the flag change; no pass starts here. checkservices moves the next time
    // on even while stopped, so the time shown stays current and the first pass after a restart
    // comes when that time is reached.
    Label4->setText(runningStatus());
    globals().report.reportstopped = false;
}

void Form9::mnustopreport_Click()
{
    Label4->setText(stoppedStatus());
    globals().report.reportstopped = true;
}

void Form9::mnufilter_Click()
{
    Form6::get().Show();
}

void Form9::mnuautomate_Click()
{
    Form11::get().Show();
}

void Form9::mnuclear_Click()
{
    if (ListView1->count() == 0)
        return;
    const int answer =
        pf().ui.msg->MsgBox(QString::fromLatin1(SaveBeforeClearing), platform::mb::YesNoCancel | platform::mb::Question,
                            QString::fromLatin1(Title));
    // The rows go after a completed export or a No. Cancel, or an export that wrote nothing,
    // leaves them in the list.
    if (answer == platform::mb::Yes) {
        mnuexport_Click();
        if (!globals().report.exportcancelled)
            ListView1->clearRows();
    } else if (answer == platform::mb::No) {
        ListView1->clearRows();
    }
}

// ---- Manual export ---------------------------------------------------------------------------------------

void Form9::mnuexport_Click()
{
    // The outcome is passed on through exportcancelled, which mayClose and mnuclear_Click read
    // right after the call. It ends up true unless the file was written.
    ReportState& r = globals().report;
    r.exportcancelled = false;

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Save File As");
    request.filter = QStringLiteral("Textfile (*.txt)|*.txt");
    request.defaultExt = QStringLiteral("txt");

    // The dialog and the boxes run the event loop, so ticks could start a pass that changes the
    // rows before they are written. A timer that was already off stays off afterwards.
    timerwasenabled = Timer1->Enabled();
    if (timerwasenabled)
        Timer1->setEnabled(false);

    bool written = false;
    const std::optional<QString> chosen = pf().ui.dialogs->GetSaveFileName(this, request);
    if (chosen && !chosen->isEmpty()) {
        const QString path = ReportExportFile::txtName(*chosen);
        // The dialog asked about the name it returned; a different file of the final name is asked about here.
        bool replace = true;
        if (QFileInfo(path) != QFileInfo(*chosen) && QFileInfo::exists(path)) {
            replace = pf().ui.msg->MsgBox(QDir::toNativeSeparators(path) +
                                              QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                                          platform::mb::YesNo | platform::mb::Exclamation,
                                          QString::fromLatin1(Title)) == platform::mb::Yes;
        }
        if (replace) {
            const FileResult result = ReportExportFile::write(path, ReportExportFile::lines(*ListView1));
            written = result.ok();
            if (!written)
                showError(result.number, result.description);
        }
    }

    if (timerwasenabled)
        Timer1->setEnabled(true);
    // Rows that were not written are kept by the callers as after a cancelled dialog.
    if (!written)
        r.exportcancelled = true;
}

// ---- Cycle -----------------------------------------------------------------------------------------------

void Form9::Timer1_Timer()
{
    const ReportState& r = globals().report;
    // An earlier cycle that has not returned (its message box is open) holds the next one back; so does
    // another traversal. The first tick after them starts what waited.
    if (m_busy || TraversalGuard::running())
        return;
    if (m_loadPassPending) {
        m_loadPassPending = false;
        reportPass();
        return;
    }
    // Stays set after a cycle that found no services, so the user is not told again at every tick;
    // Form_Activate or a load with an existing Computers file clears it.
    if (r.noservicesconfigured)
        return;
    // A next time that cannot be parsed, an empty one included, counts as due, so the cycle starts
    // and writes a valid time itself.
    const std::optional<std::int64_t> next = DateText::parseDateTime(r.nextreporttime);
    if (next && DateText::now() < *next)
        return;
    checkservices(QString::number(val(Label1->text())));
}

// Starts nothing if a load or another cycle has not returned. The flag is held to the end, so
// ticks that arrive during DoEvents or an open box do not start a second cycle.
void Form9::checkservices(QString interval)
{
    if (m_busy)
        return;
    const FlagHolder busy(m_busy);
    ReportState& r = globals().report;
    // An interval of "5" gives 300000 ms. The sum is capped at the latest date that DateText
    // offers. Setting the time before the pass spaces cycles from start to start, however long the
    // traversal takes.
    const std::int64_t ahead = static_cast<std::int64_t>(std::llround(val(interval) * 60000.0));
    r.nextreporttime = DateText::dateTime(std::min(DateText::now() + ahead, DateText::latest()));

    pf().ui.events->DoEvents();
    // The window may have been closed, or the program ended, while messages ran.
    if (unloaded() || programEnded())
        return;

    r.reportactive = true;
    if (!r.reportstopped) {
        const QString computers = dataFile(datafile::Computers);
        bool configured = TextFiles::exists(computers);
        if (configured) {
            r.noservicesconfigured = false;
            const LinesRead first = TextFiles::readLines(computers, 1);
            configured = !first.lines.isEmpty() && !first.lines[0].isEmpty();
        }
        // Setting the flag before the box opens means that no cycle follows until it is cleared.
        // reportactive is reset here because this path returns before the reset at the end.
        if (!configured) {
            r.noservicesconfigured = true;
            r.reportactive = false;
            pf().ui.msg->MsgBox(QString::fromLatin1(NoServicesText), platform::mb::Exclamation,
                                QString::fromLatin1(Title));
            return;
        }

        // From the pass to the export no box waits: an unattended report keeps its cycle.
        const NoWaiting noWaiting;
        Form1::get().triggerimmediate();
        ListView1->flush();
        // The program may have ended during the traversal, in which case neither the label nor the
        // export file is touched.
        if (programEnded())
            return;
        Label4->setText(runningStatus());
        autoExport();
    }
    r.reportactive = false;
}

void Form9::autoExport()
{
    const SettingsValues& s = globals().settings;
    const double count = Form11::exportCount(s.autoexportcount.text());
    const QString& path = s.autoexportpath;
    // Evaluated anew for each case below, because a successful export empties the list. With a
    // count of 50 and 50 rows, writing a new file leaves 0 rows, so the append case that would now
    // find the file is not due.
    auto due = [&] { return s.autoexport && ListView1->count() >= count; };

    // Carries the outcome from case to case: after a failure the later cases are skipped and the
    // rows stay in the list, so the next cycle finds them due and tries again.
    FileResult result;
    if (due() && !s.autoexportoverwrite && !TextFiles::exists(path)) {
        result = ReportExportFile::write(path, ReportExportFile::lines(*ListView1));
        if (result.ok())
            ListView1->clearRows();
    }
    if (result.ok() && due() && !s.autoexportoverwrite && TextFiles::exists(path)) {
        result = ReportExportFile::append(path, ReportExportFile::lines(*ListView1));
        if (result.ok())
            ListView1->clearRows();
    }
    // With overwriting on, each export replaces the file, so it holds only the rows gathered since
    // the last one; without it the rows are added to what is there.
    if (result.ok() && due() && s.autoexportoverwrite) {
        result = ReportExportFile::write(path, ReportExportFile::lines(*ListView1));
        if (result.ok())
            ListView1->clearRows();
    }
    if (!result.ok()) {
        globals().report.reportactive = false;
        setMousePointer(pointer::Default);
        // Uses the NoWaiting box instead of the ordinary one because the caller is still inside
        // its unattended stretch, where a box waiting for an answer would hold up every later
        // cycle.
        NoWaiting::box(QStringLiteral(" Error  ") + QString::number(result.number) + QStringLiteral("  occured:   ") +
                           result.description,
                       platform::mb::Critical, QString::fromLatin1(Title));
    }
}

} // namespace wl
