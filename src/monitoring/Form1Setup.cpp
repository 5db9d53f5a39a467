// The main window's openers of the setup windows: the monitoring setup window for the selected server, the
// Setup Alert window for the selected service, the server properties window.

#include "console/Form1.h"

#include "common/Globals.h"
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
constexpr char kInvalidName[] = "Invalid Servername !";
constexpr char kActiveCaption[] = "Active Services on : ";
constexpr char kAllCaption[] = "All Registered Services on : ";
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
    // A server whose name cannot be a server's file has no configuration to set up.
    if (!isServerFileName(f.ListView2->text(item))) {
        message(kInvalidName, platform::mb::Information);
        return false;
    }
    c.selecteditemtext = f.ListView2->text(item);
    f.Text1->setText(c.selecteditemtext);
    f.List2->Clear();
    Form2& setup = Form2::get();
    setup.Label6->setText(f.Text1->Text());
    c.datapath = f.Text7->Text();

    if (listing == Listing::AsLastChosen) {
        if (c.showallservices)
            f.Command2_Click();
        else
            f.Command6_Click();
    }

    for (ListBox* list : setup.setupLists())
        list->Clear();
    if (c.listingfailed) {
        c.listingfailed = false;
        return false;
    }

    // The setup window's lists run parallel to its services list, which the listing filled with the services
    // offered for watching.
    for (int i = 0; i < f.List1->ListCount() && i < f.List3->ListCount(); ++i) {
        if (!setuptext::offeredForWatching(f.List1->List(i), f.List3->List(i)))
            continue;
        setup.List1->AddItem(f.List1->List(i));
        setup.List6->AddItem(f.List3->List(i));
    }

    const QString server = setup.Label6->text();
    const QString caption = f.Label1->text();
    if (caption == kActiveCaption + server || caption == kAllCaption + server)
        setup.Label1->setText(caption);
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
    // The listing below refills the services pane: the chosen service is kept by its name.
    const QString service = ListView1->text(c.selectedserviceitem);
    const int keyRow = c.selectedserviceitem - 1;
    if (!setuptext::offeredForWatching(service, keyRow >= 0 ? List3->List(keyRow) : QString())) {
        message(setuptext::NoControlInService, platform::mb::Information);
        return;
    }
    if (!pressServiceMonitor(*this))
        return;

    Form2& setup = Form2::get();
    for (int i = 0; i < setup.List1->ListCount(); ++i) {
        if (setup.List1->List(i) == service) {
            setup.List1->setListIndex(i);
            setup.ListView1->selectItem(i + 1);
            break;
        }
    }
    for (int r = 0; r < setup.List2->ListCount(); ++r) {
        if (setup.List2->List(r).contains(service, Qt::CaseInsensitive)) {
            message(setuptext::ItemExists, platform::mb::Information);
            return;
        }
    }
    if (!setuptext::fitsRecord(service)) {
        message(setuptext::NoSemicolonInService, platform::mb::Information);
        return;
    }
    c.editmode = false;
    Form3& alert = Form3::get();
    alert.Frame1->setTitle(setuptext::FramePrefix + service);
    alert.Show();
}

void Form1::mnuproperties_Click()
{
    const int item = ListView2->selectedIndex();
    if (item == 0)
        return;
    Form10::get().showFor(ListView2->text(item));
}

} // namespace wl
