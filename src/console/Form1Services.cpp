/*
 * Lists the Windows services of the server named in Text1, shows details and dependents of the
 * chosen one, and starts or stops it through the service control manager. A list button leads
 * through listServices to GetServiceInfo, which fills the pane and its parallel lists; a click on
 * a row then runs servicedetails followed by depservices. After a start or stop, Timer1 polls the
 * service and updates its state and row image, while Timer2 sets the buttons from the state shown.
 * Message boxes and doEvents let other handlers run in the middle of an operation, so
 * listingrunning and pollrunning keep the listing and the poll from being entered twice.
 */
#include "console/Form1.h"

#include "common/Ansi.h"
#include "common/Globals.h"
#include "common/StateText.h"
#include "common/Val.h"
#include "monitoring/Form2.h"
#include "monitoring/SetupTexts.h"
#include "platform/Platform.h"
#include "platform/ScopedScHandle.h"
#include "platform/Win32Types.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace wl {

namespace {

using platform::ScopedScHandle;
using platform::mb::Critical;
using platform::mb::Exclamation;
using platform::mb::Information;
using platform::mb::OKOnly;

const QString kTitle = QStringLiteral("Wardline");
const QString kNoDependents = QStringLiteral("No Dependent Services Running");
const QString kServicesCaption = QStringLiteral("Services:");

constexpr int ListingNameLength = 125;
constexpr int ConfigTextLength = 255;

platform::IServiceControlManager& scm()
{
    return *platform::platform().sys.scm;
}

int msgBox(const QString& prompt, int style, const QString& title = kTitle)
{
    return platform::platform().ui.msg->MsgBox(prompt, style, title);
}

QString code(std::uint32_t error)
{
    return QString::number(error);
}

// A name from a record held in a fixed field: up to the first NUL, cut to the field's length.
QString fieldText(const std::string& text, int length)
{
    // The cut to length comes after the conversion from ANSI, so it counts characters of the
    // QString, not bytes of the record.
    const std::string::size_type nul = text.find('\0');
    return fromAnsi(nul == std::string::npos ? text : text.substr(0, nul)).left(length);
}

// Records of 36 bytes for the bytes a probe reported: bytes / 36 + 1, rounded to the nearest whole number,
// halves to the even one. The buffer size in bytes, at most what the call can be given.
std::uint32_t recordBufferSize(std::uint32_t bytesNeeded)
{
    constexpr std::uint64_t record = win32::ENUM_SERVICE_STATUS_SIZE;
    // Worked in 64 bits, so that adding a record to a count near the 32-bit limit cannot wrap. For
    // 100 bytes x is 136: 3 records with 28 left over, and since twice 28 is more than 36 the
    // count becomes 4, which gives 144 bytes.
    const std::uint64_t x = std::uint64_t{bytesNeeded} + record;
    std::uint64_t count = x / record;
    // Doubling the rest compares it with half a record without fractions. For 54 bytes x is 90,
    // which is 2 records and exactly half of one; 2 is even and stays, giving 72 bytes. Below the
    // 32-bit cap the result is at least 18 bytes more than was asked for.
    const std::uint64_t twiceRest = 2 * (x % record);
    if (twiceRest > record || (twiceRest == record && count % 2 == 1))
        ++count;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(count * record, std::numeric_limits<std::uint32_t>::max()));
}

// Picks the pane image for a state text. Every other text, the empty one of a failed query
// included, gives 0, which Timer1_Timer takes as "leave the row's image alone".
int serviceImage(const QString& state)
{
    if (state == QLatin1String(statetext::Running))
        return 1;
    if (state == QLatin1String(statetext::Stopped))
        return 2;
    if (state == QLatin1String(statetext::BeingStarted))
        return 4;
    if (state == QLatin1String(statetext::BeingStopped))
        return 5;
    if (state == QLatin1String(statetext::Paused))
        return 6;
    return 0;
}

// A start type outside these three gives an empty text; servicedetails writes Text5 only when the
// text is not empty.
QString startTypeText(std::uint32_t startType)
{
    switch (startType) {
    case win32::SERVICE_AUTO_START:
        return QStringLiteral("Automatic");
    case win32::SERVICE_DEMAND_START:
        return QStringLiteral("Manual");
    case win32::SERVICE_DISABLED:
        return QStringLiteral("Disabled");
    default:
        return {};
    }
}

// Emptying Text3 also makes Timer2_Timer disable the start and stop commands, since no service is
// named any more.
void emptyDetails(Form1& f)
{
    for (TextBox* box : {f.Text2, f.Text3, f.Text4, f.Text5, f.Text6})
        box->setText(QString());
}

// The services pane shows nothing: rows, dependents, caption and details.
void clearServiceView(Form1& f)
{
    f.ListView1->clearRows();
    // Rows count from 1, so 0 stands for no row.
    globals().console.selectedserviceitem = 0;
    f.List2->Clear();
    f.Label1->setText(kServicesCaption);
    emptyDetails(f);
}

// Runs the events that are waiting, so any handler may run before this returns. Values read from
// the controls before the call may be out of date after it.
void doEvents()
{
    platform::platform().ui.events->DoEvents();
}

const QString kManagerFailed = QStringLiteral("Open Service Manager failed.   Error  ");

// The box of a failed step: its text, followed by the error code, and its title.
struct StepFailure {
    QString text;
    // Copied from kTitle when the object is made. The constants below are made at program start in
    // the order they are defined, so kTitle must stay above them.
    QString title = kTitle;
};

const StepFailure kServiceFailed{QStringLiteral("Open Service failed.   Error  ")};
const StepFailure kStatusFailed{QStringLiteral("Query Service Status failed.   Error  ")};

// How an operation opens its service of the current server.
struct ServiceOpening {
    // The callers fill this structure by position, so the order of the fields is part of its use:
    // a new field belongs at the end, or every caller must change.
    bool needsManager = false; // a manager that cannot be opened ends the opening; else the service open is
                               // tried without one (and fails)
    std::uint32_t access = 0;  // the service's access rights
    StepFailure serviceFailed;
    std::optional<StepFailure> statusFailed; // none: the status is not queried
};

// A service opened for an operation: the handles, the service's closed before the manager's, and its status.
struct OpenedService {
    // The order of these two members matters: C++ destroys members in reverse, so the service
    // handle goes before the manager's on a path that never calls close().
    ScopedScHandle manager{scm()};
    ScopedScHandle service{scm()};
    platform::ServiceStatus status;

    void close()
    {
        service.close();
        manager.close();
    }
};

// NoManager is returned only when the opening needs the manager. Otherwise a failed manager open
// is followed by the attempt on the service, and the outcome reported is that of the later steps.
enum class Opening { NoManager, NoService, NoStatus, Done };

// Opens the manager of currentserver (SC_MANAGER_CONNECT), the service `name` with the opening's access and,
// when asked, queries its status. Each failed step shows its box (the manager's "Open Service Manager
// failed."), and a failure that ends the opening closes the handles opened so far.
Opening openService(const QString& name, const ServiceOpening& how, OpenedService& opened)
{
    // The machine comes from currentserver, not from Text1. servicedetails copies Text1 there
    // first; servstart, servstop, stopdependents and the poll work on whatever server was stored
    // last.
    std::uint32_t error = scm().OpenSCManagerA(toAnsi(globals().console.currentserver).toStdString(),
                                               win32::SC_MANAGER_CONNECT, opened.manager.out());
    if (error != 0) {
        msgBox(kManagerFailed + code(error), OKOnly);
        // Without needsManager the user may see two boxes, the manager's and then the service's.
        if (how.needsManager)
            return Opening::NoManager;
    }
    error = scm().OpenServiceA(opened.manager.get(), toAnsi(name).toStdString(), how.access, opened.service.out());
    if (error != 0) {
        msgBox(how.serviceFailed.text + code(error), OKOnly, how.serviceFailed.title);
        opened.close();
        return Opening::NoService;
    }
    // Both handles stay open on this path; the caller's OpenedService owns them.
    if (!how.statusFailed)
        return Opening::Done;
    error = scm().QueryServiceStatus(opened.service.get(), opened.status);
    if (error != 0) {
        msgBox(how.statusFailed->text + code(error), OKOnly, how.statusFailed->title);
        opened.close();
        return Opening::NoStatus;
    }
    return Opening::Done;
}

// The list buttons: all services (filter 3) or the active ones (filter 1).
void listServices(Form1& f, bool all)
{
    // The callers never wait for the running listing: a second request is dropped, not queued.
    if (f.listingrunning) {
        // A message box of the running listing let this click in; the caller sees that nothing was listed.
        globals().console.listingfailed = true;
        return;
    }
    ConsoleState& c = globals().console;
    c.showallservices = all;
    f.List2->Clear();
    if (f.ListView2->count() == 0) {
        msgBox(QStringLiteral("No servers listet, please add servers to be monitored"), Information);
        return;
    }
    // Polling stops before the pane is filled anew, as the service it follows may not be in the
    // new listing.
    f.Timer1->setEnabled(false);
    // findItem gives 0 for a server that is not in the pane. Such a server skips the availability
    // check and is listed like any other.
    const int server = f.ListView2->findItem(f.Text1->Text());
    if (server != 0 && (f.ListView2->smallIcon(server) == 8 || f.ListView2->smallIcon(server) == 10)) {
        msgBox(QStringLiteral("Selected Server is not available, can not show Services !"), Information);
        clearServiceView(f);
        Form2::get().takeListing();
        return;
    }
    const QString caption =
        all ? QStringLiteral("All Registered Services on : ") : QStringLiteral("Active Services on : ");
    // The caption is set ahead of the listing; if that fails, clearServiceView puts the plain
    // caption back.
    f.Label1->setText(caption + f.Text1->Text());
    // A named variable is needed because GetServiceInfo takes its filter by non-const reference.
    std::int32_t filter = all ? win32::SERVICE_STATE_ALL : win32::SERVICE_ACTIVE;
    f.GetServiceInfo(filter);
}

// Refreshes the details and dependents for pane row `row` (1-based).
void refreshRow(Form1& f, int row)
{
    // Pane rows count from 1 and List3 from 0, so row 4 reads entry 3 of List3. This holds because
    // GetServiceInfo adds one entry to List3 for each row it adds, in the same order.
    // servicedetails must run before depservices, which relies on the scmopenfailed it leaves.
    ConsoleState& c = globals().console;
    c.selecteditemtext = f.ListView1->text(row);
    f.selectedindex = row - 1;
    f.Text3->setText(f.List3->List(f.selectedindex));
    f.servicedetails(f.Text3->Text());
    std::int32_t active = win32::SERVICE_ACTIVE;
    f.depservices(active);
    f.ListView1->setToolTip(c.selecteditemtext);
}

} // namespace

// ---- Service-manager operations ----------------------------------------------------------------------

void Form1::GetServiceInfo(std::int32_t& lngServiceType)
{
    // Works in two calls: the first, with no buffer, asks for the size and the second fetches the
    // records. The new rows are added once both have succeeded; a failure empties the pane
    // instead.
    ConsoleState& c = globals().console;
    if (listingrunning) {
        c.listingfailed = true;
        return;
    }
    // From here on each way out must clear this flag, through failed() or at the end of the
    // method. A return that forgot it would make every later listing be refused.
    listingrunning = true;
    c.listingfailed = false;
    setMousePointer(pointer::Hourglass);
    const auto failed = [this, &c] {
        clearServiceView(*this);
        setMousePointer(pointer::Default);
        c.listingfailed = true;
        listingrunning = false;
    };

    c.currentserver = Text1->Text();
    doEvents();
    const std::string machine = toAnsi(c.currentserver).toStdString();

    ScopedScHandle manager(scm());
    std::uint32_t error = scm().OpenSCManagerA(machine, win32::SC_MANAGER_ENUMERATE_SERVICE, manager.out());
    if (error != 0) {
        // Access denied may just mean that there is no session with the server yet, so validate
        // tries to make one with the user's entries. The manager is then opened a second time
        // whatever the first error was, and only this second error is reported.
        if (error == win32::ERROR_ACCESS_DENIED)
            validate(c.currentserver);
        error = scm().OpenSCManagerA(machine, win32::SC_MANAGER_ENUMERATE_SERVICE, manager.out());
        if (error != 0) {
            msgBox(QStringLiteral("Can not list Services on selected Server,  open Service Manager failed.   Error  ") +
                       code(error),
                   Critical);
            failed();
            return;
        }
    }

    const QString enumFailed =
        QStringLiteral("Can not list Services on selected Server, EnumServicesStatus failed. LastDllError = ");
    std::vector<platform::EnumServiceStatus> records;
    std::uint32_t bytesNeeded = 0;
    std::uint32_t resume = 0;
    // With a buffer of 0 bytes the expected answer is ERROR_MORE_DATA together with the size
    // needed. Anything else, 0 included, is treated as a failure.
    error = scm().EnumServicesStatusA(manager.get(), win32::SERVICE_WIN32, static_cast<std::uint32_t>(lngServiceType),
                                      0, records, bytesNeeded, resume);
    if (error != win32::ERROR_MORE_DATA) {
        msgBox(enumFailed + code(error), Critical);
        failed();
        return;
    }
    records.clear();
    // The resume position goes back to the start, so that the second call returns the whole list
    // and not a continuation of the first.
    resume = 0;
    std::uint32_t moreNeeded = 0;
    error = scm().EnumServicesStatusA(manager.get(), win32::SERVICE_WIN32, static_cast<std::uint32_t>(lngServiceType),
                                      recordBufferSize(bytesNeeded), records, moreNeeded, resume);
    // ERROR_MORE_DATA is a failure here: if services were added between the calls and outgrew the
    // spare room, the listing is given up, not shown in part.
    if (error != 0) {
        msgBox(enumFailed + code(error), Critical);
        failed();
        return;
    }

    List1->Clear();
    ListView1->clearRows();
    c.selectedserviceitem = 0;
    List3->Clear();
    for (const platform::EnumServiceStatus& record : records) {
        const QString displayName = fieldText(record.displayName, ListingNameLength);
        const QString keyName = fieldText(record.serviceName, ListingNameLength);
        // The key name goes to List3 and the display name to List1 and the pane, one entry each
        // per record. Adding to one without the others would make a click act on the wrong
        // service.
        List3->AddItem(keyName);
        List1->AddItem(displayName);
        // Called for the state it leaves in laststate, which picks the image below. It opens the
        // manager and the service again for each record, so a long list costs many calls to the
        // server.
        servicedetails(keyName);
        const int image = serviceImage(laststate);
        ListView1->addItem(displayName, image);
    }
    Form2::get().takeListing();

    manager.close();
    // The loop has left the details of the services it went through in the text boxes, while no
    // row has been chosen yet.
    emptyDetails(*this);
    setMousePointer(pointer::Default);
    // A listing refused inside this one (a click let in by a message box) does not count against it.
    c.listingfailed = false;
    listingrunning = false;
}

// Shows state, start type, path and account of one service, given by its key name. It starts by
// clearing scmopenfailed and sets it when the manager cannot be opened, so that a depservices call
// right after it returns at once and the user does not get the same box twice.
void Form1::servicedetails(QString service)
{
    scmopenfailed = false;
    ConsoleState& c = globals().console;
    c.currentserver = Text1->Text();

    OpenedService opened;
    const StepFailure queryFailed{QStringLiteral("Query Service failed.   Error  ")};
    const Opening opening = openService(service, {true, win32::GENERIC_READ, kServiceFailed, queryFailed}, opened);
    if (opening == Opening::NoManager)
        scmopenfailed = true;
    if (opening != Opening::Done)
        return;
    const QString state = StateText(opened.status.currentState);
    Text4->setText(state);
    // Kept for GetServiceInfo, which reads it right after this method returns.
    laststate = state;

    const QString configFailed = QStringLiteral("Query Service Configuration failed.   Error  ");
    platform::QueryServiceConfig config;
    std::uint32_t bytesNeeded = 0;
    // The call with size 0 is there to learn bytesNeeded, so ERROR_INSUFFICIENT_BUFFER is the
    // normal answer and gets no box.
    std::uint32_t error = scm().QueryServiceConfigA(opened.service.get(), 0, config, bytesNeeded);
    if (error != 0 && error != win32::ERROR_INSUFFICIENT_BUFFER)
        msgBox(configFailed + code(error), OKOnly);
    // Starts the second call from an empty record, with nothing left over from the size query.
    config = {};
    std::uint32_t stillNeeded = 0;
    error = scm().QueryServiceConfigA(opened.service.get(), bytesNeeded, config, stillNeeded);
    if (error != 0) {
        msgBox(configFailed + code(error), OKOnly);
        return;
    }
    const QString startType = startTypeText(config.startType);
    if (!startType.isEmpty())
        Text5->setText(startType);
    Text2->setText(fieldText(config.binaryPathName, ConfigTextLength));
    Text6->setText(fieldText(config.serviceStartName, ConfigTextLength));
}

// Asks for the start and does not wait for it: StartService returns before the service is running.
// The progress is seen by Timer1, which Command1_Click turns on afterwards.
void Form1::servstart()
{
    doEvents();
    const StepFailure serviceFailed{QStringLiteral("Error - "), QStringLiteral("Service Manager")};
    OpenedService opened;
    if (openService(trimBlanks(Text3->Text()), {false, win32::SERVICE_ALL_ACCESS, serviceFailed, kStatusFailed},
                    opened) != Opening::Done)
        return;
    const std::uint32_t error = scm().StartServiceA(opened.service.get());
    if (error != 0)
        msgBox(QStringLiteral("Error - ") + code(error), OKOnly);
}

// Sends the stop request to this one service. When others that depend on it are still running,
// Windows refuses, and the user is told to stop those first; nothing here stops them.
void Form1::servstop(QString service)
{
    doEvents();
    OpenedService opened;
    if (openService(service, {false, win32::SERVICE_ALL_ACCESS, kServiceFailed, kStatusFailed}, opened) !=
        Opening::Done)
        return;
    const std::uint32_t error = scm().ControlService(opened.service.get(), win32::SERVICE_CONTROL_STOP, opened.status);
    if (error == win32::ERROR_DEPENDENT_SERVICES_RUNNING)
        msgBox(QStringLiteral("Dependent Services are running ! Dependent Services must be stopped first !"),
               Exclamation);
    else if (error != 0)
        msgBox(QStringLiteral("Control Service failed.   Error  ") + code(error), OKOnly);
}

// Fills List2 with the display names and List4 with the key names of the services that depend on
// the one in Text3. The filter chooses which states count; the callers in this file pass the
// active ones.
void Form1::depservices(std::int32_t& lngServiceType)
{
    if (scmopenfailed)
        return;
    OpenedService opened;
    if (openService(trimBlanks(Text3->Text()), {true, win32::SERVICE_ALL_ACCESS, kServiceFailed, std::nullopt},
                    opened) != Opening::Done)
        return;
    const auto filter = static_cast<std::uint32_t>(lngServiceType);
    std::vector<platform::EnumServiceStatus> records;
    std::uint32_t bytesNeeded = 0;
    // Success with an empty buffer means that there was nothing to return, so the service has no
    // dependents in the chosen state. ERROR_MORE_DATA means that there are some and gives the size
    // for the second call.
    std::uint32_t error = scm().EnumDependentServicesA(opened.service.get(), filter, 0, records, bytesNeeded);
    if (error == 0 || error == win32::ERROR_IO_PENDING) {
        List2->Clear();
        // List2_Click knows this line by its text and ignores it, so it needs no partner in List4.
        List2->AddItem(kNoDependents);
        return;
    }
    if (error != win32::ERROR_MORE_DATA)
        return;
    records.clear();
    std::uint32_t moreNeeded = 0;
    error =
        scm().EnumDependentServicesA(opened.service.get(), filter, recordBufferSize(bytesNeeded), records, moreNeeded);
    if (error != 0) {
        msgBox(QStringLiteral("EnumServicesStatus failed. Error = ") + code(error), OKOnly);
        return;
    }
    // Both lists are cleared and filled together, because List2_Click uses the line number of one
    // to read the other.
    List2->Clear();
    List4->Clear();
    for (const platform::EnumServiceStatus& record : records) {
        List2->AddItem(fieldText(record.displayName, ListingNameLength));
        List4->AddItem(fieldText(record.serviceName, ListingNameLength));
    }
}

// Stops just the service it is given and looks up no dependents itself; whoever calls it must name
// them one by one.
void Form1::stopdependents(QString servname)
{
    OpenedService opened;
    if (openService(servname,
                    {false, win32::SERVICE_ALL_ACCESS, kServiceFailed, StepFailure{QStringLiteral("Error - ")}},
                    opened) != Opening::Done)
        return;
    const std::uint32_t error = scm().ControlService(opened.service.get(), win32::SERVICE_CONTROL_STOP, opened.status);
    if (error != 0)
        msgBox(QStringLiteral("Control Service failed.   Error  ") + code(error), OKOnly);
}

// ---- Services pane -----------------------------------------------------------------------------------

void Form1::Command1_Click()
{
    // The label stays up until the first tick of Timer1 hides it, so the timer has to be enabled
    // after it is shown.
    Label10->show();
    servstart();
    Timer1->setEnabled(true);
}

void Form1::Command2_Click()
{
    listServices(*this, true);
}

void Form1::Command5_Click()
{
    Label10->show();
    const QString question = QStringLiteral("Are you sure you want to stop the  ") + Text3->Text() +
                             QStringLiteral("  Service ") + QStringLiteral(" on Computer  ") + Text1->Text() +
                             QStringLiteral(" ?        ");
    if (msgBox(question, platform::mb::Question | platform::mb::YesNo) == platform::mb::Yes) {
        doEvents();
        servstop(Text3->Text());
        Timer1->setEnabled(true);
    } else {
        // No timer runs after a refusal to hide the label, so it is hidden here.
        Label10->hide();
    }
}

void Form1::Command6_Click()
{
    listServices(*this, false);
}

void Form1::mnustartservice_Click()
{
    Command1_Click();
}

void Form1::mnustopservice_Click()
{
    Command5_Click();
}

void Form1::ListView1_Click()
{
    if (ListView1->count() == 0)
        return;
    const int row = ListView1->selectedIndex();
    globals().console.selectedserviceitem = row;
    // A flag still set by an earlier action, such as a click in List1 that could not open the
    // manager, skips this refresh once. It is cleared below, so the next click tries again.
    if (!scmopenfailed && row != 0)
        refreshRow(*this, row);
    scmopenfailed = false;
}

void Form1::ListView1_MouseDown(int button, int shift, int x, int y)
{
    const int row = ListView1->selectedIndex();
    // The row is refreshed for either mouse button, before the menu of the right one opens.
    if (!scmopenfailed && ListView1->count() > 0 && row != 0)
        refreshRow(*this, row);
    scmopenfailed = false;
    if (button != 2)
        return;
    // With no rows the menu still opens, but its entry for monitoring a service is disabled, as
    // there is no service to act on.
    if (ListView1->count() == 0) {
        mnumonitorservice->setEnabled(false);
        platform::platform().ui.dialogs->PopupMenu(this, *mnumonitor);
        return;
    }
    // Read again and not taken from row: the refresh may have shown a message box, and a handler
    // run meanwhile can have changed the pane.
    const int current = ListView1->selectedIndex();
    if (current == 0 || !ListView1->isSelected(current)) {
        msgBox(QStringLiteral("Please select an Item "), Information);
        return;
    }
    mnumonitorservice->setEnabled(true);
    // "Monitor Service" acts on the row the menu is opened on.
    globals().console.selectedserviceitem = current;
    platform::platform().ui.dialogs->PopupMenu(this, *mnumonitor);
}

void Form1::List1_Click()
{
    // List1 and List3 are filled side by side and both count from 0, so the index needs no shift,
    // unlike that of a pane row.
    Text3->setText(List3->List(List1->ListIndex()));
    servicedetails(Text3->Text());
    std::int32_t active = win32::SERVICE_ACTIVE;
    depservices(active);
    List1->setToolTip(List1->Text());
}

void Form1::List2_Click()
{
    const int line = List2->ListIndex();
    if (line < 0)
        return;
    const QString text = List2->List(line);
    if (text == kNoDependents)
        return;
    // The dependent's row is looked for by display name. It may be missing from the pane, which
    // gives 0; its details are shown all the same, from the key name in List4.
    const int row = ListView1->findItem(text);
    if (row != 0)
        ListView1->selectItem(row);
    Text3->setText(List4->List(line));
    servicedetails(Text3->Text());
    List2->setToolTip(text);
}

void Form1::Text1_Change()
{
    // Setting the text anew would lose the typing position, so the cursor is put at the end.
    // Polling stops because the service being followed belonged to the server named before.
    Text1->setText(Text1->Text().toUpper());
    Text1->setCursorPosition(static_cast<int>(Text1->Text().size()));
    Timer1->setEnabled(false);
}

// A change of service ends the polling of the old one. Code that enables Timer1 must therefore set
// Text3 first, as a later change would turn the timer off again.
void Form1::Text3_Change()
{
    Timer1->setEnabled(false);
}

void Form1::Timer1_Timer()
{
    // A tick that comes while the previous one runs (or shows a box) does nothing.
    if (pollrunning)
        return;
    // Cleared on the last line. A return added in between would leave it set, and every later tick
    // would then do nothing.
    pollrunning = true;
    doEvents();

    OpenedService opened;
    QString state;
    if (openService(Text3->Text(), {false, win32::GENERIC_READ, kServiceFailed, kStatusFailed}, opened) ==
        Opening::Done)
        state = StateText(opened.status.currentState);
    // After a failed opening the state is empty: Text4 is emptied, serviceImage gives 0 and the
    // row keeps its image.
    Text4->setText(state);

    // Only the row of the service being polled changes its image.
    const int row = ListView1->selectedIndex();
    const int image = serviceImage(state);
    if (row != 0 && image != 0 && List3->List(row - 1) == Text3->Text()) {
        ConsoleState& c = globals().console;
        c.selecteditemtext = ListView1->text(row);
        selectedindex = row - 1;
        ListView1->setSmallIcon(row, image);
        // Once the service has stopped, its details and list of dependents are read again.
        if (image == 2) {
            Text3->setText(List3->List(selectedindex));
            servicedetails(Text3->Text());
            std::int32_t active = win32::SERVICE_ACTIVE;
            depservices(active);
        }
    }

    opened.close();
    Label10->hide();
    pollrunning = false;
}

// Derives the enabled commands from Text4 on each tick, so the operations above need not set them.
// In states in between, such as one being started, neither branch applies and the commands keep
// their last setting.
void Form1::Timer2_Timer()
{
    // A minimised window counts as out of sight.
    mnuTrayMaximize->setEnabled(!isVisible() || isMinimized());
    const QString state = Text4->Text();
    const auto enable = [this](bool start, bool stop) {
        Command1->setEnabled(start);
        mnustartservice->setEnabled(start);
        Command5->setEnabled(stop);
        mnustopservice->setEnabled(stop);
    };
    if (state == QLatin1String(statetext::Running) || state == QLatin1String(statetext::Paused))
        enable(false, true);
    else if (state == QLatin1String(statetext::Stopped))
        enable(true, false);
    // Comes last so that it overrides the choice above: without a server and a service name there
    // is nothing to start or stop.
    if (Text1->Text().isEmpty() || Text3->Text().isEmpty())
        enable(false, false);
}

} // namespace wl
