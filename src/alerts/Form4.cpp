/*
 * Runs the pop-up that lists failed services. The constructor builds the controls, Form_Load adds
 * the columns and restores a stored position, and the first show widens the date and time columns.
 * Position and the automatic pop-up choice live in globals().settings: activation, unload and the
 * close button write the position there, and the tick box is the choice reversed. A double-click
 * or the context menu hands the selected row's computer and service to ServiceHandOff, while the
 * signal buttons reach the alarm that Form1 owns.
 */
#include "alerts/Form4.h"

#include "common/ColumnFit.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "console/Form1.h"
#include "console/ServiceHandOff.h"
#include "platform/Platform.h"
#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

namespace wl {

namespace {

// The toolkit's run-time error met by the hand-off when a row or a server item is missing.
constexpr int ObjectNotSet = 91;
constexpr char ObjectNotSetText[] = "Object variable or With block variable not set";

QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // In a Qt dialog an auto-default button can answer the Enter key; these buttons are kept out
    // of that.
    b->setAutoDefault(false);
    return b;
}

// A stored coordinate as twips; values beyond any screen are held at a bound, which bringOntoScreen corrects.
int twips(double value)
{
    constexpr double bound = 10000000.0;
    // Written as a negated test so that NaN, which fails every such comparison, is caught here too
    // and never reaches the cast. For example 1e12 gives 10000000 and 250.7 gives 250.
    if (!(value > -bound))
        return static_cast<int>(-bound);
    if (!(value < bound))
        return static_cast<int>(bound);
    return static_cast<int>(value);
}

struct Column {
    const char* caption;
    int widthTwips;
};

// The order is relied on by index: fitTimeColumns widens columns 0 and 1, and ListView1_DblClick
// reads 2 and 3 of a row.
constexpr Column FailureColumns[] = {
    {"Date:", 1000},    {"Time:", 1000},  {"Computer:", 1500},
    {"Service:", 2000}, {"State:", 3000}, {"Action if Service Fails:", 6000},
};

} // namespace

Form4::Form4()
{
    setWindowTitle("Wardline Info");
    buildWindow();
}

Form4::~Form4() = default;

QColor Form4::buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor Form4::logSizeColor(std::int64_t bytes)
{
    // Exactly 3000000 bytes still shows the button-face colour; 3000001 turns it red.
    return bytes > LogSizeLimit ? red() : buttonFace();
}

QColor Form4::Label3BackColor() const
{
    return Label3->palette().color(QPalette::Window);
}

void Form4::setLabel3BackColor(const QColor& color)
{
    // The checks set it with every failure; the colour it has already costs nothing.
    const QPalette& current = Label3->palette();
    // The colour must be set on this palette itself: one that matches only by inheritance could
    // change with the application's palette.
    const auto holds = [&](QPalette::ColorGroup group) {
        return current.isBrushSet(group, QPalette::Window) && current.color(group, QPalette::Window) == color;
    };
    if (holds(QPalette::Active) && holds(QPalette::Inactive) && holds(QPalette::Disabled))
        return;
    QPalette p = Label3->palette();
    p.setColor(QPalette::Window, color);
    Label3->setPalette(p);
}

void Form4::buildWindow()
{
    Text1 = new TextBox(this);
    Text1->hide();
    Text1->setStore(true); // the failure text grows with every failure and is never shown

    auto* root = new QVBoxLayout(this);
    Label2 = new QLabel(this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    root->addWidget(Label2);

    ListView1 = new ListView(this);
    ListView1->setBatchedRows(true); // failures come in faster than anyone reads them
    root->addWidget(ListView1, 1);

    auto* labels = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label3 = new Label(this);
    Label3->setBatchedText(true); // a new size with every failure, faster than anyone reads it
    Label3->setAutoFillBackground(true);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLabel3BackColor(buttonFace());
    labels->addWidget(Label1, 1);
    labels->addWidget(Label3, 1);
    root->addLayout(labels);

    Check1 = new QCheckBox("Do not popup this window automatically if services have failed, this window will be "
                           "poped up on checking services manually.",
                           this);
    root->addWidget(Check1);

    auto* buttons = new QHBoxLayout;
    Command3 = button("Reset &Signal", this);
    Command4 = button("&Check Services", this);
    Command2 = button("Cl&ear", this);
    Command1 = button("Cl&ose", this);
    for (QPushButton* b : {Command3, Command4, Command2, Command1})
        buttons->addWidget(b);
    root->addLayout(buttons);

    mnuf4context = new QMenu(this);
    mnuf4gotoservice = mnuf4context->addAction("Goto service...");

    resize(14600 / TwipsPerPixel, 5200 / TwipsPerPixel);

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(mnuf4gotoservice, &QAction::triggered, this, [this] { mnuf4gotoservice_Click(); });
    ListView1->DblClick = [this] { ListView1_DblClick(); };
    ListView1->MouseDown = [this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); };
}

void Form4::Form_Load()
{
    SettingsValues& s = globals().settings;
    // A stored left of 0 counts as no position, and the window then keeps the place the toolkit
    // gives it.
    if (s.popupleft.value() != 0) {
        setLeft(twips(s.popupleft.value()));
        setTop(twips(s.popuptop.value()));
        platform::bringOntoScreen(*this);
    }
    showCheckOption();
    for (const Column& c : FailureColumns)
        ListView1->addColumn(c.caption, c.widthTwips);
}

void Form4::showEvent(QShowEvent* event)
{
    // Start-up loads the window hidden: its columns are fitted when it first shows.
    fitTimeColumns();
    Form::showEvent(event);
}

void Form4::fitTimeColumns()
{
    // Runs once, so widths the user sets later are left alone.
    if (m_timeColumnsFitted)
        return;
    m_timeColumnsFitted = true;
    // The rows' dates and times are the platform's forms: their columns hold the widest of them.
    ColumnFit::widen(*ListView1, 0, ColumnFit::cellWidth(*ListView1, ColumnFit::dateTexts()));
    ColumnFit::widen(*ListView1, 1, ColumnFit::cellWidth(*ListView1, ColumnFit::timeTexts()));
}

void Form4::Form_Activate()
{
    showCheckOption();
    // Comes before the window is restored, so savePosition still sees a minimised window and keeps
    // the old coordinates.
    savePosition();
    // Only the minimised flag is cleared; a maximised window stays maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);

    globals().console.datapath = Form1::get().Text7->Text();
    const std::optional<qint64> size = TextFiles::size(DataFolder::path(datafile::JobsLog));
    // Without a size the label keeps its last text and colour.
    if (size) {
        setLabel3BackColor(logSizeColor(*size));
        Label3->setText("Current Logfilesize: " + QString::number(*size) + " Bytes");
    }
}

void Form4::Form_QueryUnload(bool& /*cancel*/, int /*unloadMode*/)
{
    savePosition();
}

void Form4::showCheckOption()
{
    Check1->setChecked(!globals().settings.autopopup);
}

void Form4::savePosition()
{
    // A minimised window's coordinates are not a position to come back to.
    if (isMinimized())
        return;
    SettingsValues& s = globals().settings;
    // Each coordinate is judged alone and stored only when above 0: Left -50 with Top 300 changes
    // popuptop and leaves popupleft.
    if (Left() > 0)
        s.popupleft.setNumber(Left());
    if (Top() > 0)
        s.popuptop.setNumber(Top());
}

void Form4::handOffFailed(int error, const QString& description)
{
    setMousePointer(pointer::Default);
    platform::platform().ui.msg->MsgBox(" Error  " + QString::number(error) + "  occured:   " + description,
                                        platform::mb::Critical, "Wardline");
}

void Form4::Check1_Click()
{
    globals().settings.autopopup = !Check1->isChecked();
}

// Hides the window and does not unload it, so the rows stay for the next show; unlike savePosition
// it stores the coordinates without a test.
void Form4::Command1_Click()
{
    SettingsValues& s = globals().settings;
    s.popupleft.setNumber(Left());
    s.popuptop.setNumber(Top());
    Text1->setText("");
    Hide();
}

// Empties the list and silences the beeps, but a looping sound file plays on; stopping that takes
// Command3_Click, which goes through resetAlarm.
void Form4::Command2_Click()
{
    Text1->setText("");
    ListView1->clearRows();
    // Off before the tones are cancelled, or a tick could add a new one.
    Form1::get().Timer6->setEnabled(false);
    // The alarm ends now: no tone of it waits or sounds on.
    platform::platform().sys.sound->CancelBeeps();
}

void Form4::Command3_Click()
{
    Form1::get().resetAlarm();
}

void Form4::Command4_Click()
{
    Form1::get().Command9_Click();
}

void Form4::ListView1_DblClick()
{
    if (ListView1->count() == 0)
        return;
    // Rows count from 1 here; 0 means that none is selected.
    const int row = ListView1->selectedIndex();
    if (row == 0) {
        handOffFailed(ObjectNotSet, ObjectNotSetText);
        return;
    }
    // A hand-off that returns false ends in the same message as a missing row.
    if (!ServiceHandOff::run(ListView1->subItem(row, 2), ListView1->subItem(row, 3)))
        handOffFailed(ObjectNotSet, ObjectNotSetText);
}

void Form4::ListView1_MouseDown(int button, int /*shift*/, int /*x*/, int /*y*/)
{
    if (button != 2)
        return;
    // An empty list still opens the menu, with its entry greyed; a filled list without a selection
    // gets the message below.
    if (ListView1->count() == 0) {
        mnuf4gotoservice->setEnabled(false);
        platform::platform().ui.dialogs->PopupMenu(this, *mnuf4context);
        return;
    }
    const int row = ListView1->selectedIndex();
    if (row == 0 || !ListView1->isSelected(row)) {
        platform::platform().ui.msg->MsgBox("Please select an Item ", platform::mb::Information, "Wardline");
        return;
    }
    mnuf4gotoservice->setEnabled(true);
    platform::platform().ui.dialogs->PopupMenu(this, *mnuf4context);
}

void Form4::mnuf4gotoservice_Click()
{
    ListView1_DblClick();
}

} // namespace wl
