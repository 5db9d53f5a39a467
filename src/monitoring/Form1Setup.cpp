// The main window's openers of the setup windows: the monitoring setup window for the selected server, the
// Setup Alert window for the selected service, the server properties window.

#include "console/Form1.h"

#include "common/Globals.h"
#include "common/NoWaiting.h"
#include "common/ServerFilePath.h"
#include "common/TextFiles.h"
#include "monitoring/Form10.h"
#include "monitoring/Form2.h"
#include "monitoring/Form3.h"
#include "monitoring/ServerFile.h"
#include "monitoring/SetupTexts.h"
#include "platform/Platform.h"

namespace wl {

namespace {

constexpr char kNoServers[] = "No servers listet, please add servers to be monitored";
constexpr char kSelectItem[] = "Please select an Item ";
constexpr char kServicesCaption[] = "Services on Server :";
constexpr char kMonitorCaption[] = "Monitor Services on Computer: ";

int message(const QString& text, int style)
{
    return platform::platform().ui.msg->MsgBox(text, style, setuptext::Title);
}

enum class Listing { AsLastChosen, AllServices };

// Opens the setup window for the server selected in the servers pane; false when it was not shown.
bool openSetup(Form1& f, Listing listing)
{
    ConsoleState& c = globals().console;
    // Only a listing run here counts.
    c.listingfailed = false;
    if (listing == Listing::AllServices)
        f.Command2_Click();

    // No server to open the window for.
    const int item = f.ListView2->selectedIndex();
    if (item == 0) {
        message(kSelectItem, platform::mb::Information);
        return false;
    }
    // A server whose name cannot be a server's file, or whose file is left as it is, has no configuration to set
    // up. The window works on the name as the current-server box holds it, in upper case.
    if (!f.acceptservername(f.ListView2->text(item).toUpper()) || f.fileleftalone(f.ListView2->text(item).toUpper()))
        return false;
    c.selecteditemtext = f.ListView2->text(item);
    f.Text1->setText(c.selecteditemtext);
    f.List2->Clear();
    const QString server = f.Text1->Text();
    c.datapath = f.Text7->Text();

    if (listing == Listing::AsLastChosen) {
        if (c.showallservices)
            f.Command2_Click();
        else
            f.Command6_Click();
    }
    // A failed listing leaves the window as it was, with the server it showed.
    if (c.listingfailed) {
        c.listingfailed = false;
        return false;
    }

    Form2& setup = Form2::get();
    setup.Label6->setText(server);
    for (ListBox* list : setup.setupLists())
        list->Clear();
    setup.clearServices();
    // The services of this server's listing only (a refused one lists none), each with its key name.
    setup.takeListing();
    if (!setuptext::captionLists(f.Label1->text(), server))
        setup.Label1->setText(kServicesCaption);
    setup.Label3->setText(kMonitorCaption + server);
    setup.Show();

    if (const std::optional<QString> path = serverFilePath(server)) {
        const std::array<ListBox*, 5> slotLists = setup.slotLists();
        for (const ServiceRecord& record : ServerFile::records(TextFiles::readAllLines(*path))) {
            setup.List2->AddItem(record.displayName);
            setup.List4->AddItem(record.keyName);
            for (int s = 0; s < ServiceRecord::SlotCount; ++s)
                slotLists[s]->AddItem(record.actions[s]);
        }
    }
    if (setup.List2->ListCount() >= 2)
        setup.List7->AddItem(setuptext::SelectServiceHint);
    return true;
}

// "Service &Monitor...": false when the window was not shown.
bool pressServiceMonitor(Form1& f)
{
    if (f.ListView2->count() == 0) {
        message(kNoServers, platform::mb::Information);
        return false;
    }
    return openSetup(f, Listing::AsLastChosen);
}

} // namespace

namespace {

bool tellLeftAlone(const QString& server, const std::optional<QString>& reason)
{
    if (!reason)
        return false;
    NoWaiting::box(QStringLiteral("The file of the Server  ") + server + QStringLiteral("  is left as it is, ") +
                       *reason + QStringLiteral(" !"),
                   platform::mb::Exclamation, setuptext::Title);
    return true;
}

} // namespace

bool Form1::fileleftalone(const QString& server)
{
    globals().console.datapath = Text7->Text();
    return tellLeftAlone(server, leftAloneReason(server));
}

bool Form1::fileleftalone(const QString& server, const ServerFileRead& read)
{
    return tellLeftAlone(server, leftAloneReason(read.found));
}

void Form1::Command7_Click()
{
    pressServiceMonitor(*this);
}

void Form1::mnumonwin_Click()
{
    openSetup(*this, Listing::AllServices);
}

void Form1::mnumonitorservice_Click()
{
    ConsoleState& c = globals().console;
    // The row the menu was opened on, kept by its key name: the listing below refills the services pane.
    const int row = c.selectedserviceitem;
    const QString key = row > 0 ? List3->List(row - 1) : QString();
    if (!setuptext::offeredForWatching(ListView1->text(row), key)) {
        message(setuptext::NoControlInService, platform::mb::Information);
        return;
    }
    if (!pressServiceMonitor(*this))
        return;

    Form2& setup = Form2::get();
    const int item = key.isEmpty() ? 0 : setup.findService(key);
    // The service is not among those of the server the setup window opened for.
    if (item == 0) {
        message(setuptext::SelectService, platform::mb::Information);
        return;
    }
    setup.List1->setListIndex(item - 1);
    setup.ListView1->selectItem(item);
    if (setup.watches(key)) {
        message(setuptext::ItemExists, platform::mb::Information);
        return;
    }
    const QString service = setup.ListView1->text(item);
    if (!setuptext::fitsRecord(service) || !setuptext::fitsRecord(key)) {
        message(setuptext::NoSemicolonInService, platform::mb::Information);
        return;
    }
    Form3::get().openToAdd(setup.Label6->text(), service, key);
}

void Form1::mnuproperties_Click()
{
    const int item = ListView2->selectedIndex();
    if (item == 0)
        return;
    Form10::get().showFor(ListView2->text(item));
}

} // namespace wl
