#include "monitoring/Form2.h"

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "common/Val.h"
#include "console/Form1.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

namespace wl {

namespace {

QString dataFile(const char* name)
{
    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        globals().console.datapath = main->Text7->Text();
    return DataFolder::path(name);
}

} // namespace

Form2::Form2()
{
    setWindowTitle("Setup services for monitoring");
    buildWindow();
}

Form2::~Form2() = default;

void Form2::buildWindow()
{
    auto* grid = new QGridLayout(this);

    Label2 = new QLabel("Check Service State every                     Minutes.", this);
    Label5 = new IntervalLabel(this);
    Label5->setAutoFillBackground(true);
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label5->setBackgroundRole(QPalette::Base);
    Label5->setAlignment(Qt::AlignCenter);
    VScroll1 = new IntervalSpinner(this);
    VScroll1->setFixedHeight(Label5->sizeHint().height() + 4);
    auto* interval = new QHBoxLayout;
    interval->addWidget(Label2);
    interval->addWidget(Label5);
    interval->addWidget(VScroll1);
    interval->addStretch(1);
    grid->addLayout(interval, 0, 0);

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
    grid->addLayout(server, 0, 1);

    Label1 = new QLabel("Services on Server :", this);
    ListView1 = new ListView(this);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(ListView1, 2, 0);

    Label4 = new QLabel("Actions if Service fails :", this);
    List7 = new ListBox(this);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(List7, 2, 1);

    List1 = new ListBox(this);
    List3 = new ListBox(this);

    resize(9600 / TwipsPerPixel, 6600 / TwipsPerPixel);

    VScroll1->Change = [this] { VScroll1_Change(); };
}

void Form2::Form_Load()
{
    List3->hide();
    List1->hide();

    // The monitored servers as Computers holds them, so that the list is complete from the start.
    List3->Clear();
    for (const QString& name : TextFiles::readAllLines(dataFile(datafile::Computers)))
        List3->AddItem(name);

    const QString interval = dataFile(datafile::Interval);
    if (!TextFiles::exists(interval))
        TextFiles::rewrite(interval, {QStringLiteral("30")});

    platform::Platform& p = platform::platform();
    p.ui.events->DoEvents();
    p.sys.clock->Sleep(1000);
    p.ui.events->DoEvents();

    const LinesRead read = TextFiles::readLines(dataFile(datafile::Interval), 1);
    if (!read.lines.isEmpty()) {
        Label5->setText(read.lines[0]);
        ConsoleState& c = globals().console;
        c.scaninterval = Label5->text();
        const double minutes = std::nearbyint(val(c.scaninterval));
        if (minutes >= -IntervalSpinner::Max && minutes <= -IntervalSpinner::Min)
            VScroll1->setValue(-static_cast<int>(minutes));
    }

    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        ListView1->setImageList(&main->ImageList1);
    ListView1->addColumn("Services:", 3600);
    ListView1->setHeaderHidden(true);
}

void Form2::Form_Unload(bool& /*cancel*/)
{
    // The interval in force goes back to what the file holds, as a fresh load of the window would set it.
    const LinesRead read = TextFiles::readLines(dataFile(datafile::Interval), 1);
    if (!read.lines.isEmpty())
        globals().console.liveinterval = read.lines[0];
}

void Form2::VScroll1_Change()
{
    Label5->setText(QString::number(std::abs(VScroll1->Value())));
}

} // namespace wl
