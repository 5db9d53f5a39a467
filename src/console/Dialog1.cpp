/*
 * Adds a server name to the main form's list. open creates, loads and shows the dialog; OK then
 * validates the name, turns away duplicates, adds and pings it, sets its icon, has the list
 * written and closes through the Cancel handler. A refused or duplicate name returns early and
 * leaves the dialog open for another try.
 */
#include "console/Dialog1.h"

#include "common/Globals.h"
#include "console/Form1.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wl {

namespace {
const QString kTitle = QStringLiteral("Wardline");
const QString kAlreadyListed = QStringLiteral("Item already exists !");
} // namespace

Dialog1::Dialog1()
{
    setWindowTitle("Add Server");
    setFixedBorder();
    auto* root = new QVBoxLayout(this);
    Frame1 = new QGroupBox("Please type in the servername:", this);
    auto* frame = new QVBoxLayout(Frame1);
    Text1 = new TextBox(Frame1);
    frame->addWidget(Text1);
    root->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton("&OK", this);
    CancelButton = new QPushButton("&Cancel", this);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);
    resize(320, 130);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // Enter in the name box presses the default button.
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        if (OKButton->isDefault())
            OKButton->click();
    });
}

Dialog1::~Dialog1() = default;

Dialog1* Dialog1::open()
{
    auto* dialog = new Dialog1();
    dialog->load();
    dialog->Show();
    return dialog;
}

void Dialog1::Form_Load()
{
    clearName();
}

void Dialog1::Form_Activate()
{
    clearName();
}

// Runs on load and again on activation, so a name typed before an activation is dropped.
void Dialog1::clearName()
{
    Text1->setText(QString());
    Text1->setFocus();
    OKButton->setDefault(true);
}

void Dialog1::OKButton_Click()
{
    auto& msg = *platform::platform().ui.msg;
    // Taken as typed and stored in upper case: the name as stored must be able to be a server's file.
    const QString name = Text1->Text();
    const QString upper = name.toUpper();
    Form1& main = Form1::get();
    if (!main.acceptservername(upper))
        return;
    // findItem gives 0 for a name not in the list. Searching for the upper-case form makes "srv1"
    // a duplicate of a stored "SRV1".
    if (main.ListView2->findItem(upper) != 0) {
        msg.MsgBox(kAlreadyListed, platform::mb::Information, kTitle);
        return;
    }
    main.ListView2->addItem(upper);
    setMousePointer(pointer::Hourglass);
    main.pingserver(name);
    // Looked up afresh after the ping; if the item is no longer found, no icon is set. A ping
    // result that starts with "0" selects icon 7, any other, an empty one included, icon 8.
    if (const int item = main.ListView2->findItem(upper))
        main.ListView2->setSmallIcon(item, globals().console.lastpingresult.startsWith(u'0') ? 7 : 8);
    // Comes after the add, so that the new name is in the list being written.
    main.writecomputerlist();
    setMousePointer(pointer::Default);
    CancelButton_Click();
}

void Dialog1::CancelButton_Click()
{
    Hide();
    Unload();
}

} // namespace wl
