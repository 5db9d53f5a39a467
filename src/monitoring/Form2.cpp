/*
 * Lets the user choose which services of one server are watched and what is done when one fails.
 * takeListing copies the main window's service listing into the left list, Command1_Click and
 * Command7_Click hand a service to Form3 for adding or editing, and Command2_Click takes one out.
 * A watched service is spread over parallel list boxes: row r of List2, List4 and the slot lists
 * belongs to the same service, so these lists must keep the same length and order. Changes to the
 * watched services stay in the lists until Command3_Click calls save, which writes the files and
 * then brings the main window up to date.
 */
#include "monitoring/Form2.h"

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/ServerFilePath.h"
#include "common/TextFiles.h"
#include "common/Val.h"
#include "common/WriteFailure.h"
#include "console/Form1.h"
#include "monitoring/Form3.h"
#include "monitoring/ServerFile.h"
#include "monitoring/SetupTexts.h"
#include "platform/Platform.h"

#include <QFontMetrics>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace wl {

namespace {

constexpr char kNoServicesListed[] = "No Services listed!        ";
constexpr char kSelectItem[] = "Please select an Item ";

// The key name each row of the services list carries beside its display name.
constexpr int KeyRole = Qt::UserRole + 3;

// Copies the folder from the main window's Text7 into the global data path before the path is
// built. With no main window loaded the global keeps the value it had.
QString dataFile(const char* name)
{
    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        globals().console.datapath = main->Text7->Text();
    return DataFolder::path(name);
}

int message(const QString& text, int style)
{
    return platform::platform().ui.msg->MsgBox(text, style, setuptext::Title);
}

// The row of the list that is selected; -1 when none.
int selectedRow(const ListBox* list)
{
    const int row = list->ListIndex();
    // A Qt list can have a current row that is not selected, and such a row counts as none here,
    // so Remove and Edit do not act on a row that is not highlighted. The test for 0 comes first
    // because item(-1) is a null pointer.
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

} // namespace

// The handlers are connected last, since connectHandlers uses the widgets and the menu action that
// buildWindow creates.
Form2::Form2()
{
    setWindowTitle("Setup services for monitoring");
    buildWindow();
    connectHandlers();
}

Form2::~Form2() = default;

// Lays the window out on a grid of five columns: services, Add button, watched services, slot
// numbers, actions. The widgets get this window or one of its children as parent, so Qt deletes
// them with it.
void Form2::buildWindow()
{
    auto* grid = new QGridLayout(this);

    // The value box and the spinner stand in the gap of the caption.
    auto* intervalRow = new QWidget(this);
    Label2 = new QLabel(QStringLiteral("Check Service State every                     Minutes."), intervalRow);
    Label5 = new IntervalLabel(intervalRow);
    Label5->setAutoFillBackground(true);
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label5->setBackgroundRole(QPalette::Base);
    Label5->setAlignment(Qt::AlignCenter);
    VScroll1 = new IntervalSpinner(intervalRow);
    {
        // The gap is measured in the label's own font, so the box and the spinner land between the
        // words whatever the font is. With a gap of 80 pixels the box covers 2 to 60 and the
        // spinner 62 to 78, counted from the start of the gap, which leaves 2 pixels free on both
        // sides and between them.
        const QFontMetrics metrics(Label2->font());
        const int gapStart = metrics.horizontalAdvance(QStringLiteral("Check Service State every "));
        const int gapWidth = metrics.horizontalAdvance(QString(20, u' '));
        const int height = metrics.height() + 6;
        const QSize caption = Label2->sizeHint();
        // The children are placed by setGeometry and not by a layout, so the row has no size of
        // its own to offer the grid and must be given one.
        intervalRow->setFixedSize(caption.width(), height);
        Label2->setGeometry(0, (height - caption.height()) / 2, caption.width(), caption.height());
        const int spinnerWidth = 16;
        Label5->setGeometry(gapStart + 2, 0, gapWidth - spinnerWidth - 6, height);
        VScroll1->setGeometry(gapStart + gapWidth - spinnerWidth - 2, 0, spinnerWidth, height);
    }
    grid->addWidget(intervalRow, 0, 0, 1, 2, Qt::AlignLeft);

    Label7 = new QLabel("Selected Server:", this);
    Label6 = new QLabel(this);
    Label6->setAutoFillBackground(true);
    Label6->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label6->setBackgroundRole(QPalette::Base);
    Label6->setMinimumWidth(2000 / TwipsPerPixel);
    auto* server = new QHBoxLayout;
    server->addStretch(1);
    server->addWidget(Label7);
    server->addWidget(Label6);
    grid->addLayout(server, 0, 2, 1, 3);

    auto separator = [this] {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setFixedHeight(135 / TwipsPerPixel);
        return frame;
    };
    Frame1 = separator();
    grid->addWidget(Frame1, 1, 0, 1, 5);

    Label1 = new QLabel("Services on Server :", this);
    ListView1 = new ListView(this);
    ListView1->setMinimumWidth(3600 / TwipsPerPixel);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(ListView1, 3, 0, 2, 1);

    Command1 = new QPushButton("&Add    --> ", this);
    grid->addWidget(Command1, 3, 1, Qt::AlignVCenter);

    Label3 = new QLabel("Monitor Services on Server :", this);
    List2 = new ListBox(this);
    grid->addWidget(Label3, 2, 2);
    grid->addWidget(List2, 3, 2);
    auto* watchedButtons = new QHBoxLayout;
    Command2 = new QPushButton("&Remove", this);
    Command7 = new QPushButton("E&dit..", this);
    watchedButtons->addWidget(Command2);
    watchedButtons->addWidget(Command7);
    watchedButtons->addStretch(1);
    grid->addLayout(watchedButtons, 4, 2);

    // The slot numbers stand beside the five rows of the action list.
    Label4 = new QLabel("Actions if Service fails :", this);
    List7 = new ListBox(this);
    const int rowHeight = QFontMetrics(List7->font()).lineSpacing();
    // Rows exactly one text line high keep the actions level with the numbers in Label8; the
    // style's own row height could be larger and let them drift apart.
    List7->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(rowHeight));
    List7->setMinimumWidth(3600 / TwipsPerPixel);
    Label8 = new QLabel("1. 2. 3. 4. 5.", this);
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Just wide enough for one number, so that word wrap puts each of the five on a line of its
    // own.
    Label8->setFixedWidth(QFontMetrics(Label8->font()).horizontalAdvance(QStringLiteral("5. ")) + 2);
    Label8->setContentsMargins(0, 2, 0, 0);
    grid->addWidget(Label4, 2, 3, 1, 2);
    grid->addWidget(Label8, 3, 3, Qt::AlignTop);
    grid->addWidget(List7, 3, 4);

    Frame2 = separator();
    grid->addWidget(Frame2, 5, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command3 = new QPushButton("&OK", this);
    Command4 = new QPushButton("&Cancel", this);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    grid->addLayout(buttons, 6, 0, 1, 5);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(4, 3);
    grid->setRowStretch(3, 1);

    mnuadd = new QMenu("Add", this);
    mnuaddtomonitor = mnuadd->addAction("Add to Monitor...");

    // These boxes are not shown and serve as storage: List1 and List6 hold the names and key names
    // of the offered services, List4 the key names of the watched ones, List5 and List8 to List11
    // their actions, List3 the lines of Computers.
    List1 = new ListBox(this);
    List6 = new ListBox(this);
    List4 = new ListBox(this);
    List5 = new ListBox(this);
    List8 = new ListBox(this);
    List9 = new ListBox(this);
    List10 = new ListBox(this);
    List11 = new ListBox(this);
    List3 = new ListBox(this);
    for (ListBox* hidden : {List1, List6, List4, List5, List8, List9, List10, List11, List3})
        hidden->hide();

    // setTabOrder links two widgets at a time, so the chain is built from neighbours; a new
    // control has to be put at its place in this array.
    QWidget* order[] = {VScroll1, ListView1, Command1, List2, Command2, Command7, List7, Command3, Command4};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    resize(13500 / TwipsPerPixel, 6600 / TwipsPerPixel);
}

void Form2::connectHandlers()
{
    VScroll1->Change = [this] { VScroll1_Change(); };
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ListView1->Click = [this] { ListView1_Click(); };
    // Keys, a right click and code move the selection without a click.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { followChoice(); });
    // A selection can be dropped while the current row stays, which currentItemChanged does not
    // report. One move may run followChoice twice; the second run sets the same row again.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { followChoice(); });
    ListView1->DblClick = [this] { ListView1_DblClick(); };
    ListView1->MouseDown = [this](int button, int shift, int x, int y) { ListView1_MouseDown(button, shift, x, y); };
    connect(mnuaddtomonitor, &QAction::triggered, this, [this] { mnuaddtomonitor_Click(); });
    List1->Click = [this] { List1_Click(); };
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    List2->Click = [this] { List2_Click(); };
    // Together with Click this can run List2_Click twice for one move, which leaves the same
    // result because the handler rebuilds List7 from empty.
    connect(List2, &QListWidget::currentRowChanged, this, [this] { List2_Click(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    List7->Click = [this] { List7_Click(); };
}

void Form2::Form_Load()
{
    for (ListBox* hidden : {List4, List5, List8, List9, List10, List11, List6, List3, List1})
        hidden->hide();

    // The monitored servers as Computers holds them, so that the list is complete from the start.
    List3->Clear();
    List3->AddItems(TextFiles::readAllLines(dataFile(datafile::Computers)));

    const QString interval = dataFile(datafile::Interval);
    if (!TextFiles::exists(interval)) {
        // A missing interval file is made with 30, so the read further down finds a line.
        const FileResult made = TextFiles::rewrite(interval, {QStringLiteral("30")});
        // During start-up (its scheduler not started yet) start-up makes the file too and reports the failure.
        const Form1* main = DefaultInstance<Form1>::ifLoaded();
        if (main && main->Timer5->Enabled())
            WriteFailure::check(made, interval);
    }

    platform::Platform& p = platform::platform();
    p.ui.events->DoEvents();
    p.sys.clock->Sleep(1000);
    p.ui.events->DoEvents();

    const LinesRead read = TextFiles::readLines(dataFile(datafile::Interval), 1);
    // With no line read, the label, the global interval and the spinner keep what they had.
    if (!read.lines.isEmpty()) {
        Label5->setText(read.lines[0]);
        ConsoleState& c = globals().console;
        c.scaninterval = Label5->text();
        const double minutes = std::nearbyint(val(c.scaninterval));
        // The spinner counts in negated minutes, so its limits are negated and swapped for the
        // test: "30" becomes the value -30. The test stands before the cast because a number too
        // large for int must not be converted; a value out of range still shows in the label but
        // does not move the spinner.
        if (minutes >= -IntervalSpinner::Max && minutes <= -IntervalSpinner::Min)
            VScroll1->setValue(-static_cast<int>(minutes));
    }

    // takeListing copies icon numbers from the main window's list, and they mean the same pictures
    // here only because both lists use the same image list.
    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        ListView1->setImageList(&main->ImageList1);
    ListView1->addColumn("Services:", 3600);
    ListView1->setHeaderHidden(true);
}

// While no server is set in Label6 the main window's caption is taken as it is; afterwards it must
// belong to that server.
void Form2::Form_Activate()
{
    // The caption of a listing of another server would name services this window does not show.
    if (Form1* main = DefaultInstance<Form1>::ifLoaded();
        main && (Label6->text().isEmpty() || setuptext::captionLists(main->Label1->text(), Label6->text())))
        Label1->setText(main->Label1->text());
}

void Form2::Form_Unload(bool& /*cancel*/)
{
    // The interval in force goes back to what the file holds, as a fresh load of the window would set it.
    const LinesRead read = TextFiles::readLines(dataFile(datafile::Interval), 1);
    // Without a line in the file the interval in force is left alone.
    if (!read.lines.isEmpty())
        globals().console.liveinterval = read.lines[0];
}

void Form2::VScroll1_Change()
{
    // Turns the spinner's negated minutes back, -30 into 30. Just the label changes; the file and
    // the global interval follow in save.
    Label5->setText(QString::number(std::abs(VScroll1->Value())));
}

// ---- The server's services -------------------------------------------------------------------------------

void Form2::takeListing()
{
    // Label6 must already name the server when this is called, since the listing is checked
    // against it. With an empty Label6 whatever the main window lists is taken.
    Form1* main = DefaultInstance<Form1>::ifLoaded();
    if (!main)
        return;
    const QString server = Label6->text();
    if (!server.isEmpty() && !setuptext::captionLists(main->Label1->text(), server))
        return;
    // Cleared after the check, so a listing of another server leaves the present rows untouched;
    // openSetup therefore clears them itself beforehand.
    clearServices();
    for (int i = 1; i <= main->ListView1->count(); ++i) {
        const QString name = main->ListView1->text(i);
        const QString key = main->List3->List(i - 1);
        // Skipped services make the row numbers of the two windows differ: if rows 1 and 3 of the
        // main list are offered, row 3 becomes item 2 here. A key must therefore be looked up
        // through this window's rows and not by the main window's number.
        if (!setuptext::offeredForWatching(name, key))
            continue;
        const int item = ListView1->addItem(name, main->ListView1->smallIcon(i));
        // addItem gives a number counted from 1, while topLevelItem counts from 0.
        ListView1->topLevelItem(item - 1)->setData(0, KeyRole, key);
        List1->AddItem(name);
        List6->AddItem(key);
    }
    if (!server.isEmpty())
        Label1->setText(main->Label1->text());
}

// The three lists run row by row in step and have to be emptied together.
void Form2::clearServices()
{
    ListView1->clearRows();
    List1->Clear();
    List6->Clear();
}

// Takes an item number counted from 1 and reads the key from the row itself. A number outside the
// list gives an empty string.
QString Form2::serviceKey(int item) const
{
    const QTreeWidgetItem* row = item >= 1 && item <= ListView1->count() ? ListView1->topLevelItem(item - 1) : nullptr;
    return row ? row->data(0, KeyRole).toString() : QString();
}

// Gives the item number counted from 1, or 0 when nothing is chosen; a current row that is not
// selected counts as not chosen.
int Form2::chosenService() const
{
    const int item = ListView1->selectedIndex();
    return item != 0 && ListView1->isSelected(item) ? item : 0;
}

// Gives the item number counted from 1, or 0 when no row matches. Case is ignored, as Windows does
// with service key names.
int Form2::findService(const QString& keyName) const
{
    for (int item = 1; item <= ListView1->count(); ++item) {
        if (serviceKey(item).compare(keyName, Qt::CaseInsensitive) == 0)
            return item;
    }
    return 0;
}

// Looks in List4, so a service counts as watched by its key name and not by its display name. The
// ways to add a service ask this first, which keeps it from being listed twice.
bool Form2::watches(const QString& keyName) const
{
    for (int r = 0; r < List4->ListCount(); ++r) {
        if (List4->List(r).compare(keyName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An empty name matches nothing, not even a window that has no server set yet.
bool Form2::edits(const QString& server) const
{
    return !server.isEmpty() && Label6->text().compare(server, Qt::CaseInsensitive) == 0;
}

// ---- Choosing and adding a service -----------------------------------------------------------------------

void Form2::chooseService(int item)
{
    ConsoleState& c = globals().console;
    c.selecteditemtext = ListView1->text(item);
    // takeListing adds a row to ListView1 before its key reaches List6, so List6 can be one row
    // short for a moment; its selection is then left as it is.
    if (item - 1 < List6->ListCount())
        List6->setCurrentRow(item - 1);
    ListView1->setToolTip(c.selecteditemtext);
}

void Form2::followChoice()
{
    if (chosenService() == 0) {
        // Without a chosen service the key list must not go on pointing at the previous one.
        List6->setCurrentRow(-1);
        return;
    }
    ListView1_Click();
}

void Form2::ListView1_Click()
{
    // Command7_Click fills this list with the actions of the service being edited; emptying it
    // keeps them from being carried over to another service.
    Form3::get().List1->Clear();
    if (const int item = chosenService())
        chooseService(item);
}

void Form2::ListView1_DblClick()
{
    Form3::get().List1->Clear();
    if (ListView1->count() == 0)
        return;
    if (const int item = chosenService())
        chooseService(item);
    // Called even when no row is chosen, because Command1_Click then shows the box that asks for a
    // service.
    Command1_Click();
}

void Form2::ListView1_MouseDown(int button, int /*shift*/, int /*x*/, int /*y*/)
{
    if (button != 2)
        return;
    if (ListView1->count() == 0) {
        // The menu still opens on an empty list, with its entry greyed. It is enabled again below
        // once a service is selected.
        mnuaddtomonitor->setEnabled(false);
        platform::platform().ui.dialogs->PopupMenu(this, *mnuadd);
        return;
    }
    const int item = ListView1->selectedIndex();
    if (item == 0 || !ListView1->isSelected(item)) {
        message(kSelectItem, platform::mb::Information);
        return;
    }
    mnuaddtomonitor->setEnabled(true);
    platform::platform().ui.dialogs->PopupMenu(this, *mnuadd);
}

void Form2::mnuaddtomonitor_Click()
{
    // Goes through the button and not straight to its handler, so a disabled button also blocks
    // the menu entry.
    Command1->click();
}

void Form2::List1_Click()
{
    Form3::get().List1->Clear();
    const int row = List1->ListIndex();
    if (row >= 0 && row < List6->ListCount())
        List6->setCurrentRow(row);
    List1->setToolTip(List1->Text());
}

void Form2::List1_DblClick()
{
    List1_Click();
    Command1_Click();
}

void Form2::Command1_Click()
{
    if (ListView1->count() == 0)
        return;
    ConsoleState& c = globals().console;
    const int item = chosenService();
    if (item == 0) {
        message(setuptext::SelectService, platform::mb::Information);
        return;
    }
    // The checks run from nothing chosen, to already watched, to a text that cannot be stored, and
    // the first that applies ends the attempt before Form3 opens.
    c.selecteditemtext = ListView1->text(item);
    const QString key = serviceKey(item);
    if (watches(key)) {
        message(setuptext::ItemExists, platform::mb::Information);
        return;
    }
    // Name and key both become fields of the line that save writes for the service, so both have
    // to fit a record.
    if (!setuptext::fitsRecord(c.selecteditemtext) || !setuptext::fitsRecord(key)) {
        message(setuptext::NoSemicolonInService, platform::mb::Information);
        return;
    }
    Form3::get().openToAdd(Label6->text(), c.selecteditemtext, key);
}

// ---- The watched services --------------------------------------------------------------------------------

void Form2::List2_Click()
{
    // Emptied before the row is looked at, so losing the selection in List2 also empties the
    // actions.
    List7->Clear();
    const int row = List2->ListIndex();
    if (row < 0)
        return;
    for (ListBox* slot : slotLists()) {
        slot->setCurrentRow(row);
        // Empty actions are added too, so an action stays beside its slot number: with slots 1 and
        // 3 filled, the third still stands at 3.
        List7->AddItem(slot->List(row));
    }
}

void Form2::List2_DblClick()
{
    Command7_Click();
}

void Form2::List7_Click()
{
    List7->setToolTip(List7->Text());
}

void Form2::Command2_Click()
{
    if (List2->ListCount() == 0) {
        message(kNoServicesListed, platform::mb::Information);
        return;
    }
    const int row = selectedRow(List2);
    if (row < 0) {
        message(setuptext::SelectService, platform::mb::Information);
        return;
    }
    // The row number is fixed before the loop and used for all seven lists. Leaving one out would
    // shift its later rows, and a service would get the key or action of its neighbour.
    for (ListBox* list : {List2, List4, List5, List8, List9, List10, List11}) {
        list->RemoveItem(row);
        list->setCurrentRow(-1);
    }
    // Removing a row can move the current row of List2 and so run List2_Click, which fills this
    // list again; hence it is emptied after the loop.
    List7->Clear();
}

void Form2::Command7_Click()
{
    if (List2->ListCount() == 0) {
        message(kNoServicesListed, platform::mb::Information);
        return;
    }
    const int row = selectedRow(List2);
    if (row < 0) {
        message(setuptext::SelectService, platform::mb::Information);
        return;
    }
    ConsoleState& c = globals().console;
    // The same row is made current in the slot lists first, because the edit rows are read back
    // from their current rows.
    for (ListBox* slot : slotLists())
        slot->setCurrentRow(row);
    c.editrow1 = List5->ListIndex();
    c.editrow2 = List8->ListIndex();
    c.editrow3 = List9->ListIndex();
    c.editrow4 = List10->ListIndex();
    c.editrow5 = List11->ListIndex();

    Form3& alert = Form3::get();
    alert.List1->Clear();
    for (ListBox* slot : slotLists()) {
        // Form3 gets the filled slots without gaps, unlike List7: with slots 1 and 3 filled it
        // receives two entries.
        if (!slot->List(row).isEmpty())
            alert.List1->AddItem(slot->List(row));
    }
    alert.openToEdit(Label6->text(), row, List2->List(row), List4->List(row));
}

// ---- OK and Cancel ---------------------------------------------------------------------------------------

void Form2::Command3_Click()
{
    Hide();
    globals().console.datapath = Form1::get().Text7->Text();
    // A file that could not be read or written: the box has said so, the window comes back for another try.
    if (!save(Label6->text()))
        Show();
}

// Reads both files first, then writes the interval, the server file and Computers, in that order.
// False means a failure was reported; files written before it keep their new contents, and another
// try writes all three again from the lists.
bool Form2::save(const QString& server)
{
    const std::optional<QString> path = serverFilePath(server);
    if (!path) {
        // There is no path to show here, so the box names the server instead.
        WriteFailure::report(FileResult::failure(fileerror::PathFileAccess), server);
        return false;
    }
    // The files as they stand: the server file keeps its properties part, Computers changes in this server only.
    // Nothing is written when either cannot be read; a failed read is reported as a failed write is.
    QStringList old;
    if (!WriteFailure::check(TextFiles::readExisting(*path, old, TextFiles::LastLine::Kept), *path))
        return false;
    const QString computers = dataFile(datafile::Computers);
    QStringList monitored;
    if (!WriteFailure::check(TextFiles::readExisting(computers, monitored, TextFiles::LastLine::Kept), computers))
        return false;

    const QString interval = dataFile(datafile::Interval);
    if (!WriteFailure::check(TextFiles::rewrite(interval, {Label5->text()}), interval))
        return false;
    // Set after the write has succeeded, so the global does not run ahead of the file.
    globals().console.scaninterval = Label5->text();

    QStringList lines;
    const std::array<ListBox*, 5> slotList = slotLists();
    for (int r = 0; r < List2->ListCount(); ++r) {
        ServiceRecord record;
        record.displayName = List2->List(r);
        record.keyName = List4->List(r);
        for (int s = 0; s < ServiceRecord::SlotCount; ++s)
            record.actions[s] = slotList[s]->List(r);
        // Row r is read from all the lists at once, which is where their common order matters.
        lines << record.line();
    }
    // A file without a properties part gets the template, as start-up would give it.
    const qsizetype marker = old.indexOf(QString::fromLatin1(ServerFile::PropertiesMarker));
    lines << (marker < 0 ? ServerFile::propertiesTemplate() : old.mid(marker));
    if (!WriteFailure::check(TextFiles::rewrite(*path, lines), *path))
        return false;

    // This server once at most, in the place of its first line.
    const auto isServer = [&server](const QString& line) { return line.compare(server, Qt::CaseInsensitive) == 0; };
    const auto first = std::find_if(monitored.begin(), monitored.end(), isServer);
    // Noted before the list changes: adding or removing lines makes the iterator invalid, and
    // markMonitored needs to know how things stood before.
    const bool wasMonitored = first != monitored.end();
    // A server without watched services is taken out of Computers altogether.
    if (List2->ListCount() == 0) {
        monitored.removeIf(isServer);
    } else if (!wasMonitored) {
        monitored << server;
    } else {
        const qsizetype kept = first - monitored.begin();
        // Runs backwards so that a removal does not shift lines still to be checked. For server
        // "srv" and the lines A, srv, B, SRV, kept is 1, index 3 is removed, and A, srv, B remain.
        for (qsizetype i = monitored.size() - 1; i > kept; --i) {
            if (isServer(monitored[i]))
                monitored.removeAt(i);
        }
    }
    if (!WriteFailure::check(TextFiles::rewrite(computers, monitored), computers))
        return false;
    // Reached when all the writes have succeeded, so the panes do not show a state the files lack.
    markMonitored(server, monitored, wasMonitored);
    return true;
}

void Form2::markMonitored(const QString& server, const QStringList& monitored, bool wasMonitored)
{
    // List3 mirrors Computers and is filled anew from the lines just written.
    List3->Clear();
    for (const QString& line : monitored)
        List3->AddItem(line);

    Form1& main = Form1::get();
    ListView* pane = main.ListView2;
    const int item = pane->findItem(server);
    if (List2->ListCount() == 0) {
        // The two monitored icons go back to their plain counterparts, and other icons stay. An
        // item number of 0 means the pane does not show the server.
        if (item != 0 && pane->smallIcon(item) == Form1::IconMonitoredReachable)
            pane->setSmallIcon(item, Form1::IconReachable);
        else if (item != 0 && pane->smallIcon(item) == Form1::IconMonitoredUnreachable)
            pane->setSmallIcon(item, Form1::IconUnreachable);
        return;
    }
    // A server that was monitored before keeps its icon and its place in Combo1.
    if (wasMonitored)
        return;
    if (item != 0)
        pane->setSmallIcon(item, Form1::IconMonitoredReachable);
    for (int i = 0; i < main.Combo1->ListCount(); ++i) {
        // Compared without regard to case before adding, so the box does not get the server a
        // second time in another spelling.
        if (main.Combo1->List(i).compare(server, Qt::CaseInsensitive) == 0)
            return;
    }
    main.Combo1->AddItem(server);
}

void Form2::Command4_Click()
{
    // Writes nothing. The lists keep the unsaved changes while hidden, until openSetup clears and
    // fills them again.
    Hide();
}

} // namespace wl
