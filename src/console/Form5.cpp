/*
 * Builds the fixed "Info" window and opens its links. The constructor creates every widget and
 * wires the three buttons, while Form_Load fills the label later. Both link buttons go through
 * openLink, and OK hides the window before unloading it.
 */
#include "console/Form5.h"

#include "common/DataFolder.h"
#include "monitoring/Form2.h"
#include "platform/Platform.h"
#include "platform/Win32Types.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wl {

Form5::Form5()
{
    setWindowTitle("Info");
    setFixedBorder();
    auto* root = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    auto* frame = new QVBoxLayout(Frame1);
    Label1 = new QLabel(Frame1);
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    frame->addWidget(Label1);
    // Split at slashes, the address gives the scheme, an empty piece and then the host, so field 2
    // shows the host alone; Command4_Click still opens the whole address.
    Command4 =
        new QPushButton(QStringLiteral("&Visit  ") + QString::fromLatin1(WebAddress).section(u'/', 2, 2), Frame1);
    Command2 = new QPushButton(QStringLiteral("&Contact ") + QString::fromLatin1(MailAddress), Frame1);
    frame->addWidget(Command4);
    frame->addWidget(Command2);
    root->addWidget(Frame1);
    // Made without a parent; addLayout below hands it to root, which then owns it.
    auto* buttons = new QHBoxLayout;
    Command3 = new QPushButton("&OK", this);
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    root->addLayout(buttons);
    resize(360, 200);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

Form5::~Form5() = default;

void Form5::Form_Load()
{
    Label1->setText(VersionLine);
}

// The shell picks the program registered for the link's scheme, so one call serves both the web
// page and the "mailto:" address.
void Form5::openLink(const QString& link)
{
    // The links' owner window is the setup window, loaded for it if it is not yet.
    Form2::get();
    // The program's folder as the system's own path, which the ANSI code page may not hold.
    platform::platform().sys.shell->ShellExecuteW(
        u"Open", link.toStdU16String(), u"", QDir::toNativeSeparators(DataFolder::programFolder()).toStdU16String(),
        win32::SW_SHOWNORMAL);
}

void Form5::Command4_Click()
{
    openLink(QString::fromLatin1(WebAddress));
}

void Form5::Command2_Click()
{
    openLink(QStringLiteral("mailto:") + QString::fromLatin1(MailAddress));
}

void Form5::Command3_Click()
{
    Hide();
    Unload();
}

} // namespace wl
