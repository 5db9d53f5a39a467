#include "console/Form1.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/ServerFilePath.h"
#include "common/TextFiles.h"
#include "common/WriteFailure.h"
#include "console/Dialog1.h"
#include "console/Module1.h"
#include "monitoring/Form2.h"
#include "platform/Platform.h"

#include <limits>

namespace wl {

namespace {

const QString kTitle = QStringLiteral("Wardline");
const QString kSelectItem = QStringLiteral("Please select an Item ");
const QString kAlreadyListed = QStringLiteral("Item already exists !");
const QString kInvalidName = QStringLiteral("Invalid Servername !");
const QString kOnlyMonitored = QStringLiteral("Only monitored Servers can be put in Maintenance!  ");
const QString kRemoveMonitored =
    QStringLiteral("The Server to be removed is beeing monitored. Are you sure to remove the Server?     ");
const QString kRemove = QStringLiteral("Are you sure to remove the Server?     ");
const QString kBrowseTitle = QStringLiteral("Select Computer :   ");
const QString kMonitoredMark = QStringLiteral("monitored");

int message(const QString& prompt, int style)
{
    return platform::platform().ui.msg->MsgBox(prompt, style, kTitle);
}

bool reachable()
{
    return globals().console.lastpingresult.startsWith(u'0');
}

// Deletes the server's own file in the data folder, when it has one; false after reporting a failure.
bool removeServerFile(const QString& server)
{
    const std::optional<QString> path = serverFilePath(server);
    if (!path || !TextFiles::exists(*path))
        return true;
    return WriteFailure::check(TextFiles::remove(*path), *path);
}

// Rewrites Computers as it is on disk, without the server (compared without regard to letter case); false
// after reporting a failure.
bool removeFromComputers(const QString& server)
{
    const QString path = DataFolder::path(datafile::Computers);
    if (!TextFiles::exists(path))
        return true;
    // Every line, a last one without a line break too: only the server's own lines go.
    const QStringList lines = TextFiles::readLines(path, std::numeric_limits<int>::max()).lines;
    QStringList kept;
    for (const QString& line : lines) {
        if (line.compare(server, Qt::CaseInsensitive) != 0)
            kept << line;
    }
    if (kept.size() == lines.size())
        return true;
    return WriteFailure::check(TextFiles::rewrite(path, kept), path);
}

// Takes the item out of the pane and leaves no server selected: the view would otherwise choose the next item
// by itself, and the next removal would take a server the user never chose.
void removePaneItem(ListView& pane, int item)
{
    pane.removeItem(item);
    pane.clearSelection();
    pane.setCurrentItem(nullptr);
}

} // namespace

Form1::ComputerlistEntry Form1::computerlistentry(const QString& line)
{
    // A monitored line is the name, a tab and "monitored"; a line without a tab is a name, taken whole.
    const qsizetype tab = line.indexOf(u'\t');
    if (line.endsWith(kMonitoredMark) && tab >= 0)
        return {line.left(tab), true};
    return {line, false};
}

bool Form1::acceptservername(const QString& name)
{
    if (isServerFileName(name))
        return true;
    message(kInvalidName, platform::mb::Information);
    return false;
}

int Form1::selectedserver() const
{
    const int item = ListView2->selectedIndex();
    return item != 0 && ListView2->isSelected(item) ? item : 0;
}

void Form1::clearserviceview()
{
    ListView1->clearRows();
    Label1->setText("Services:");
    List2->Clear();
    for (TextBox* box : {Text2, Text3, Text4, Text5, Text6})
        box->setText(QString());
}

void Form1::writecomputerlist()
{
    globals().console.datapath = Text7->Text();
    const QString path = DataFolder::path(datafile::Computerlist);
    // The file could not be read at start-up: writing the pane over it would lose the user's inventory.
    if (computerlistunreadable) {
        WriteFailure::report(FileResult::failure(fileerror::PermissionDenied), path);
        return;
    }
    QStringList lines;
    for (int i = 1; i <= ListView2->count(); ++i) {
        const QString name = ListView2->text(i);
        lines << (isMonitoredIcon(ListView2->smallIcon(i)) ? name + u'\t' + kMonitoredMark : name);
    }
    if (!WriteFailure::check(TextFiles::rewrite(path, lines), path))
        return;
    // Every save drops the IPC$ session of every listed server.
    for (int i = 1; i <= ListView2->count(); ++i)
        unvalidate(ListView2->text(i));
}

void Form1::Command10_Click()
{
    QString name = fromAnsi(platform::platform().sys.system->GetComputerNameA());
    name = name.left(name.indexOf(QChar(u'\0'))).toUpper();
    // The local computer's name enters the pane like any other.
    if (!acceptservername(name))
        return;
    Text1->setText(name);
    globals().console.currentserver = name;
    if (ListView2->findItem(name) != 0) {
        message(kAlreadyListed, platform::mb::Information);
        return;
    }
    ListView2->addItem(name, IconReachable);
    for (int i = 0; i < Combo1->ListCount(); ++i) {
        if (Combo1->List(i) == name)
            return;
    }
    Combo1->AddItem(name);
    Combo1->setText(name);
}

void Form1::Command3_Click()
{
    Timer1->setEnabled(false);
    List1->Clear();
    ListView1->clearRows();
    Form2::get().clearServices();
    Label1->setText("Services:");
    for (TextBox* box : {Text2, Text3, Text4, Text5, Text6})
        box->setText(QString());

    const QString name = Module1::BrowseForComputer(this, kBrowseTitle);
    if (name == u" ")
        return;
    Text1->setText(name);
    if (!acceptservername(Text1->Text()))
        return;
    if (ListView2->findItem(name) != 0) {
        message(kAlreadyListed, platform::mb::Information);
        return;
    }
    const QString upper = name.toUpper();
    ListView2->addItem(upper);
    setMousePointer(pointer::Hourglass);
    pingserver(Text1->Text());
    if (const int item = ListView2->findItem(upper))
        ListView2->setSmallIcon(item, reachable() ? IconReachable : IconUnreachable);
    writecomputerlist();
    setMousePointer(pointer::Default);
}

void Form1::Command13_Click()
{
    Dialog1::open();
}

void Form1::Command14_Click()
{
    const int item = selectedserver();
    if (item == 0) {
        message(kSelectItem, platform::mb::Information);
        return;
    }
    const QString listed = ListView2->text(item);
    const QString name = listed.toUpper();
    globals().console.datapath = Text7->Text();
    if (isMonitoredIcon(ListView2->smallIcon(item))) {
        if (message(kRemoveMonitored, platform::mb::OKCancel | platform::mb::Question) != platform::mb::OK)
            return;
        // The monitoring configuration goes with the server: its line of Computers as the file stands on
        // disk, its file and its entry of the monitored list. A step that cannot be written keeps the server.
        if (!removeFromComputers(name) || !removeServerFile(name))
            return;
        ListBox* monitored = Form2::get().List3;
        for (int i = monitored->ListCount() - 1; i >= 0; --i) {
            if (monitored->List(i).compare(name, Qt::CaseInsensitive) == 0)
                monitored->RemoveItem(i);
        }
        unvalidate(name);
    } else {
        if (message(kRemove, platform::mb::OKCancel | platform::mb::Question) != platform::mb::OK)
            return;
        if (!removeServerFile(name))
            return;
    }
    // The question let other handlers run: the item is found again if the pane changed meanwhile.
    const int current = ListView2->text(item) == listed ? item : ListView2->findItem(name);
    if (current != 0)
        removePaneItem(*ListView2, current);
    clearserviceview();
    Form2::get().List7->Clear();
}

void Form1::ListView2_Click()
{
    const int item = selectedserver();
    if (item == 0)
        return;
    ListView2->setToolTip(ListView2->text(item));
    Text1->setText(ListView2->text(item).toUpper());
    clearserviceview();
}

void Form1::ListView2_DblClick()
{
    const int item = selectedserver();
    if (item == 0)
        return;
    ListView2->setToolTip(ListView2->text(item));
    Text1->setText(ListView2->text(item).toUpper());
    Form2::get().List7->Clear();
    Command2_Click();
}

void Form1::ListView2_MouseDown(int button, int shift, int x, int y)
{
    ListView2_Click();
    if (button != 2)
        return;
    const bool empty = ListView2->count() == 0;
    if (!empty && selectedserver() == 0) {
        message(kSelectItem, platform::mb::Information);
        return;
    }
    for (QAction* entry :
         {mnushowall, mnushowactive, mnumonwin, mnuremoveserver, mnumaintenance, mnuoutmaintenance, mnuproperties})
        entry->setEnabled(!empty);
    platform::platform().ui.dialogs->PopupMenu(this, *mnushowmonitor);
}

void Form1::mnuaddserver_Click()
{
    Command13->click();
}

void Form1::mnuremoveserver_Click()
{
    Command14_Click();
}

void Form1::mnumaintenance_Click()
{
    const int item = selectedserver();
    if (item == 0)
        return;
    if (!isMonitoredIcon(ListView2->smallIcon(item))) {
        message(kOnlyMonitored, platform::mb::Information);
        return;
    }
    ListView2->setGhosted(item, true);
}

void Form1::mnuoutmaintenance_Click()
{
    if (const int item = selectedserver())
        ListView2->setGhosted(item, false);
}

void Form1::Combo1_Click()
{
    Text1->setText(Combo1->Text());
    Form2::get().List7->Clear();
}

void Form1::Timer9_Timer()
{
    const int items = ListView2->count();
    for (int i = 1; i <= items; ++i) {
        // A message box of the ping lets other handlers change the pane meanwhile.
        if (i > ListView2->count())
            break;
        const QString name = ListView2->text(i);
        pingserver(name);
        const int found = ListView2->findItem(name);
        if (found == 0)
            continue;
        const int icon = ListView2->smallIcon(found);
        if (!reachable()) {
            if (icon == IconMonitoredReachable)
                ListView2->setSmallIcon(found, IconMonitoredUnreachable);
            else if (icon == IconReachable)
                ListView2->setSmallIcon(found, IconUnreachable);
        } else {
            if (icon == IconMonitoredUnreachable)
                ListView2->setSmallIcon(found, IconMonitoredReachable);
            else if (icon == IconUnreachable)
                ListView2->setSmallIcon(found, IconReachable);
        }
    }
}

} // namespace wl
