/*
 * Lets the user choose which kinds of result the report shows: running services, services not
 * running, and errors. Form_Load fills the boxes from the shared settings; OK and Apply both go
 * through applyFilters, which stores the boxes and refreshes the report window, Form9. Cancel just
 * hides the window.
 */
#include "report/Form6.h"

#include "common/Globals.h"
#include "report/Form9.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wl {

Form6::Form6()
{
    setWindowTitle("Report Filter Options");
    auto* root = new QVBoxLayout(this);
    Frame1 = new QGroupBox("Filter Options:", this);
    auto* boxes = new QVBoxLayout(Frame1);
    Check1 = new QCheckBox("Report running services", Frame1);
    Check2 = new QCheckBox("Report not running Services", Frame1);
    Check3 = new QCheckBox("Report errors ", Frame1);
    for (QCheckBox* box : {Check1, Check2, Check3})
        boxes->addWidget(box);
    root->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("&OK", this);
    Command3 = new QPushButton("&Apply", this);
    Command2 = new QPushButton("&Cancel", this);
    buttons->addStretch(1);
    // This order sets the layout: Apply stands between OK and Cancel, although it is Command3.
    for (QPushButton* b : {Command1, Command3, Command2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

Form6::~Form6() = default;

void Form6::Form_Load()
{
    const SettingsValues& s = globals().settings;
    Check1->setChecked(s.reportrunning);
    Check2->setChecked(s.reportnotrunning);
    Check3->setChecked(s.reporterrors);
}

void Form6::applyFilters()
{
    // The settings are written before Form9 is called, so whatever it reads from them is already
    // the new choice.
    SettingsValues& s = globals().settings;
    s.reportrunning = Check1->isChecked();
    s.reportnotrunning = Check2->isChecked();
    s.reporterrors = Check3->isChecked();
    Form9::setFilterWords();
    // Written in its running form also while the report is stopped; the report window loads if it is not.
    Form9::get().Label4->setText(Form9::runningStatus());
}

void Form6::Command1_Click()
{
    applyFilters();
    // The window is hidden, not unloaded.
    Hide();
}

void Form6::Command2_Click()
{
    // Filters stored by an earlier Apply stay in force; nothing is rolled back.
    Hide();
}

void Form6::Command3_Click()
{
    applyFilters();
}

} // namespace wl
