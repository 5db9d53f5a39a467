/*
 * Builds the main window and wires it up; what the controls do lives in the handlers they are
 * connected to. The constructor fills the image list, creates the controls, then the menus, then
 * connects both to member functions, and finally sets up the timers and registers with the tray.
 * Each stage uses pointers set by the one before, so the order matters: the menu stage needs the
 * layout and the buttons, and the connecting stage needs every button and action. The destructor
 * takes back the tray registrations, the one link that reaches outside the window's own tree of
 * child objects.
 */
#include "console/Form1.h"

#include "console/ServiceImages.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wl {

namespace {

QPushButton* button(const QString& caption, QWidget* parent)
{
    // Qt turns auto-default on for a push button placed in a dialog, and Enter could then press
    // it. Switching it off for each button made here keeps Enter from starting a command such as
    // stopping a service.
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

TextBox* detailBox(QWidget* parent)
{
    auto* box = new TextBox(parent);
    // Read-only blocks typing but still lets the user select and copy the text, and code can still
    // set it.
    box->setReadOnly(true);
    return box;
}

// An access key that the menu bar shares with a button opens the menu, as on Windows: the button keeps its
// underlined letter but gives up the key. Keys of buttons alone stay theirs.
void yieldSharedKeysToMenus(const QMenuBar& bar, QWidget& window)
{
    // Collects the Alt keys of the bar's top-level menus. With the captions used here these are
    // Alt+F, V, W, L, E and N, so "&Local " loses Alt+L to the Log menu and "&Exit Program" loses
    // Alt+E to Email Options, while "&Browse..." keeps Alt+B.
    QList<QKeySequence> menuKeys;
    for (const QAction* menu : bar.actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        // A caption without a marked letter gives an empty sequence, which is no key and must not
        // enter the list.
        if (!key.isEmpty())
            menuKeys << key;
    }
    // The search is recursive and covers the buttons that exist at this moment; one created later
    // keeps its key.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        // The shortcut is cleared and the caption left alone. Qt derives the shortcut again
        // whenever a button's text is set, so a later setText with the same marked letter would
        // bring the key back.
        if (!b->shortcut().isEmpty() && menuKeys.contains(b->shortcut()))
            b->setShortcut(QKeySequence());
    }
}

} // namespace

Form1::Form1()
{
    setWindowTitle("Wardline");
    // Comes before the window icon, which is taken from this list, and before buildWindow, which
    // hands the list's address to both list views.
    fillServiceImages(ImageList1);
    setWindowIcon(ImageList1.icon(9));
    buildWindow();
    buildMenus();
    connectHandlers();

    // The timers come after the controls and menus, so that a handler run by a tick finds those
    // pointers set.
    Timer1 = new WindowTimer(this, [this] { Timer1_Timer(); });
    Timer2 = new WindowTimer(this, [this] { Timer2_Timer(); });
    Timer5 = new WindowTimer(this, [this] { Timer5_Timer(); });
    Timer6 = new WindowTimer(this, [this] { Timer6_Timer(); });
    Timer8 = new WindowTimer(this, [this] { Timer8_Timer(); });
    Timer9 = new WindowTimer(this, [this] { Timer9_Timer(); });
    // Design-time settings: the button synchronisation, the watchdog and the reachability timer run from
    // the moment the window loads.
    Timer1->setInterval(1000);
    Timer2->setInterval(100);
    Timer2->setEnabled(true);
    // Timer5 and Timer6 get only their periods here, like Timer1; enabling them is left to other
    // code.
    Timer5->setInterval(1000);
    Timer6->setInterval(250);
    // This timer does not run for good: Timer8_Timer disables it when a click ends the watch, and
    // mnuPopUp_Click enables it again each time the tray menu is about to show.
    Timer8->setInterval(200);
    Timer8->setEnabled(true);
    Timer9->setInterval(60000);
    Timer9->setEnabled(true);

    // The tray icon's mouse notifications reach the tray callback.
    platform::platform().ui.tray->setCallback([this](int code) { trayCallback(code); });
    platform::platform().ui.tray->setHostCallback([this](bool available) { trayHostChanged(available); });
}

Form1::~Form1()
{
    // Both callbacks captured this window, so a tray that outlives it would call into a destroyed
    // object. The two tests cover a shutdown in which the platform or its tray is already gone.
    if (platform::platformInstalled() && platform::platform().ui.tray) {
        platform::platform().ui.tray->setCallback({});
        platform::platform().ui.tray->setHostCallback({});
    }
}

void Form1::buildWindow()
{
    // Hidden stores.
    Text1 = new TextBox(this);
    Text7 = new TextBox(this);
    Text8 = new TextBox(this);
    Text9 = new TextBox(this);
    List1 = new ListBox(this);
    List3 = new ListBox(this);
    List4 = new ListBox(this);
    Combo1 = new ComboBox(this);
    // These controls belong to no layout. Left visible, they would be drawn over the panes at the
    // window's top left corner.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text7, Text8, Text9, List1, List3, List4, Combo1})
        w->hide();

    // Passing the window installs this as its layout, which buildMenus later fetches through
    // layout() to attach the menu bar.
    auto* root = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;
    // Stretch 1 gives the panes the spare height; the command row, added later without stretch,
    // keeps its natural height.
    root->addLayout(panes, 1);

    // Servers pane.
    auto* servers = new QVBoxLayout;
    Label2 = new QLabel("Servers list:", this);
    ListView2 = new ListView(this);
    ListView2->setImageList(&ImageList1);
    ListView2->setMinimumWidth(170);
    Command10 = button("&Local ", this);
    Command3 = button("&Browse...", this);
    Command13 = button("&Add Server...", this);
    Command14 = button("&Remove Server", this);
    servers->addWidget(Label2);
    servers->addWidget(ListView2, 1);
    auto* serverButtons = new QGridLayout;
    serverButtons->addWidget(Command10, 0, 0);
    serverButtons->addWidget(Command3, 0, 1);
    serverButtons->addWidget(Command13, 1, 0);
    serverButtons->addWidget(Command14, 1, 1);
    servers->addLayout(serverButtons);
    // The three columns have stretches 2, 3 and 3, so this one gets about 2/8 of the width, as far
    // as the minimum widths allow.
    panes->addLayout(servers, 2);

    // Services pane.
    auto* services = new QVBoxLayout;
    Label1 = new QLabel("Services:", this);
    ListView1 = new ListView(this);
    ListView1->setImageList(&ImageList1);
    ListView1->setMinimumWidth(280);
    Command2 = button("Show all Services", this);
    Command6 = button("Show active Services", this);
    services->addWidget(Label1);
    services->addWidget(ListView1, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(Command2);
    listButtons->addWidget(Command6);
    services->addLayout(listButtons);
    panes->addLayout(services, 3);

    // Details and dependents.
    auto* details = new QVBoxLayout;
    auto* grid = new QGridLayout;
    Text3 = detailBox(this);
    Text4 = detailBox(this);
    Text5 = detailBox(this);
    Text6 = detailBox(this);
    Text2 = detailBox(this);
    // The table fixes the order of the rows on screen, which is why Text2 comes last. It copies
    // the pointers, so the boxes must be created above it.
    const std::pair<const char*, TextBox*> rows[] = {{"Service Name :", Text3},
                                                     {"Service State :", Text4},
                                                     {"Start Type :", Text5},
                                                     {"Start Account :", Text6},
                                                     {"Associated File :", Text2}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(box, r, 1);
        ++r;
    }
    details->addLayout(grid);
    details->addWidget(new QLabel("Dependent Services running :", this));
    List2 = new ListBox(this);
    details->addWidget(List2, 1);
    details->addWidget(new QLabel("Dependent Services Running : Stop Order : Top -> Down", this));
    auto* startStop = new QHBoxLayout;
    Command1 = button("Start Service", this);
    Command5 = button("Stop Service", this);
    startStop->addWidget(Command1);
    startStop->addWidget(Command5);
    details->addLayout(startStop);
    Label10 = new QLabel("Processing command please wait .....", this);
    Label10->setStyleSheet("color: rgb(200, 0, 0);");
    // A hidden widget takes no room in a layout, so the details column shifts a little when this
    // label is shown.
    Label10->hide();
    details->addWidget(Label10);
    panes->addLayout(details, 3);

    // Commands.
    auto* commands = new QHBoxLayout;
    Command9 = button("&Check Services Now...", this);
    Command7 = button("Service &Monitor...", this);
    Command8 = button("Show Rep&ort...", this);
    Command12 = button("Reset &Alert", this);
    Command11 = button("Show in &Tray only", this);
    Command4 = button("&Exit Program", this);
    // The list gives the order from left to right, which differs from the numbering of the
    // buttons.
    for (QPushButton* b : {Command9, Command7, Command8, Command12, Command11, Command4})
        commands->addWidget(b);
    root->addLayout(commands);
    resize(980, 560);
}

void Form1::buildMenus()
{
    auto* bar = new QMenuBar(this);
    // Needs the layout made by buildWindow; before that, layout() would return null.
    layout()->setMenuBar(bar);

    mnuFile = bar->addMenu("   &File   ");
    mnuExit = mnuFile->addAction("Exit");

    mnuMenu = bar->addMenu("Ser&vices");
    mnuChecknow = mnuMenu->addAction("Check Services Now");
    mnuMenu->addSeparator();
    mnuServicemonitor = mnuMenu->addAction("Service Monitor");
    mnuMenu->addSeparator();
    mnuAllservices = mnuMenu->addAction("Show all Services");
    mnuMenu->addSeparator();
    mnuActiveservices = mnuMenu->addAction("Show active Services");
    mnuMenu->addSeparator();
    mnureport = mnuMenu->addAction("Show Report");

    mnuWindow = bar->addMenu(" &Window ");
    mnuHide = mnuWindow->addAction("Show in Tray only");

    mnulog = bar->addMenu("   &Log   ");
    mnushowlogfile = mnulog->addAction("Show Logfile");
    mnulog->addSeparator();
    mnudeletelogfile = mnulog->addAction("Delele Logfile");

    mnuemailoptions = bar->addMenu("&Email Options");
    mnusetemailoptions = mnuemailoptions->addAction("Set Email Options");

    mnuInfo = bar->addMenu("    I&nfo    ");
    mnuAbout = mnuInfo->addAction("About");
    mnuInfo->addSeparator();
    mnuhelp = mnuInfo->addAction("Help...");
    // Must follow the last menu added to the bar, since a menu added afterwards would not be
    // compared with the buttons.
    yieldSharedKeysToMenus(*bar, *this);

    // This menu and the two below are not on the bar, so their captions take no keys from buttons:
    // "Show in &Tray only" keeps Alt+T. The window owns them as their parent, and trayCallback
    // pops this one up when the right button is released while the window is not in front.
    mnuPopUp = new QMenu("&Traymenu", this);
    mnuTrayExit = mnuPopUp->addAction("Exit");
    mnuPopUp->addSeparator();
    mnuTrayinfo = mnuPopUp->addAction("Info");
    mnuPopUp->addSeparator();
    mnuTrayMaximize = mnuPopUp->addAction("Maximize");
    mnuPopUp->addSeparator();
    mnutrayChecknow = mnuPopUp->addAction("Check Services Now");
    mnuPopUp->addSeparator();
    trymnushowreport = mnuPopUp->addAction("Show Report");
    mnuPopUp->addSeparator();
    traymnuresetalert = mnuPopUp->addAction("Reset Alert");

    mnumonitor = new QMenu("Monitor", this);
    mnumonitorservice = mnumonitor->addAction("Monitor Service");
    mnumonitor->addSeparator();
    mnustopservice = mnumonitor->addAction("Stop Service");
    mnumonitor->addSeparator();
    mnustartservice = mnumonitor->addAction("Start Service");

    mnushowmonitor = new QMenu("Service Monitor", this);
    mnushowall = mnushowmonitor->addAction("Show all Services");
    mnushowmonitor->addSeparator();
    mnushowactive = mnushowmonitor->addAction("Show active Services");
    mnushowmonitor->addSeparator();
    mnumonwin = mnushowmonitor->addAction("Monitor Services on this Server...");
    mnushowmonitor->addSeparator();
    mnuaddserver = mnushowmonitor->addAction("Add Server...");
    mnushowmonitor->addSeparator();
    mnuremoveserver = mnushowmonitor->addAction("Remove Server");
    mnushowmonitor->addSeparator();
    mnumaintenance = mnushowmonitor->addAction("Stop Alerting for this server");
    mnushowmonitor->addSeparator();
    mnuoutmaintenance = mnushowmonitor->addAction("Start Alerting for this Server");
    mnushowmonitor->addSeparator();
    mnuproperties = mnushowmonitor->addAction("Properties...");
}

void Form1::connectHandlers()
{
    // The inner lambda drops the checked flag that the signal carries, so handlers need no
    // parameter. Using the window as context ends the connection when the window is destroyed.
    const auto onClick = [this](QPushButton* b, void (Form1::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(Command1, &Form1::Command1_Click);
    onClick(Command2, &Form1::Command2_Click);
    onClick(Command3, &Form1::Command3_Click);
    onClick(Command4, &Form1::Command4_Click);
    onClick(Command5, &Form1::Command5_Click);
    onClick(Command6, &Form1::Command6_Click);
    onClick(Command7, &Form1::Command7_Click);
    onClick(Command8, &Form1::Command8_Click);
    onClick(Command9, &Form1::Command9_Click);
    onClick(Command10, &Form1::Command10_Click);
    onClick(Command11, &Form1::Command11_Click);
    onClick(Command12, &Form1::Command12_Click);
    onClick(Command13, &Form1::Command13_Click);
    onClick(Command14, &Form1::Command14_Click);

    const auto onMenu = [this](QAction* a, void (Form1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    onMenu(mnuExit, &Form1::mnuExit_Click);
    // This handler presses Command9 through click(), so it does nothing while that button is
    // disabled. The handlers of the next three entries call the button's procedure directly and
    // run whatever the button's state.
    onMenu(mnuChecknow, &Form1::mnuChecknow_Click);
    onMenu(mnuServicemonitor, &Form1::mnuServicemonitor_Click);
    onMenu(mnuAllservices, &Form1::mnuAllservices_Click);
    onMenu(mnuActiveservices, &Form1::mnuActiveservices_Click);
    onMenu(mnureport, &Form1::mnureport_Click);
    onMenu(mnuHide, &Form1::mnuHide_Click);
    onMenu(mnushowlogfile, &Form1::mnushowlogfile_Click);
    onMenu(mnudeletelogfile, &Form1::mnudeletelogfile_Click);
    onMenu(mnusetemailoptions, &Form1::mnusetemailoptions_Click);
    onMenu(mnuAbout, &Form1::mnuAbout_Click);
    onMenu(mnuhelp, &Form1::mnuhelp_Click);
    onMenu(mnuTrayExit, &Form1::mnuTrayExit_Click);
    onMenu(mnuTrayinfo, &Form1::mnuTrayinfo_Click);
    onMenu(mnuTrayMaximize, &Form1::mnuTrayMaximize_Click);
    onMenu(mnutrayChecknow, &Form1::mnutrayChecknow_Click);
    onMenu(trymnushowreport, &Form1::trymnushowreport_Click);
    onMenu(traymnuresetalert, &Form1::traymnuresetalert_Click);
    onMenu(mnumonitorservice, &Form1::mnumonitorservice_Click);
    onMenu(mnustopservice, &Form1::mnustopservice_Click);
    onMenu(mnustartservice, &Form1::mnustartservice_Click);
    // Unlike the menu bar's entries with the same captions, this one and the next go through
    // click() and so respect a disabled button.
    onMenu(mnushowall, &Form1::mnushowall_Click);
    onMenu(mnushowactive, &Form1::mnushowactive_Click);
    onMenu(mnumonwin, &Form1::mnumonwin_Click);
    onMenu(mnuaddserver, &Form1::mnuaddserver_Click);
    onMenu(mnuremoveserver, &Form1::mnuremoveserver_Click);
    onMenu(mnumaintenance, &Form1::mnumaintenance_Click);
    onMenu(mnuoutmaintenance, &Form1::mnuoutmaintenance_Click);
    onMenu(mnuproperties, &Form1::mnuproperties_Click);
    // The signal comes just before the menu appears, so the open flag is set and Timer8 is running
    // by the time the user can click.
    connect(mnuPopUp, &QMenu::aboutToShow, this, [this] { mnuPopUp_Click(); });

    // These wrappers take their handlers by assignment, not through signals, so assigning again
    // replaces the handler. Being set last, they are not called for changes made while the window
    // is built.
    Text1->Change = [this] { Text1_Change(); };
    Text3->Change = [this] { Text3_Change(); };
    List1->Click = [this] { List1_Click(); };
    List2->Click = [this] { List2_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    ListView1->Click = [this] { ListView1_Click(); };
    ListView1->MouseDown = [this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); };
    ListView2->Click = [this] { ListView2_Click(); };
    ListView2->DblClick = [this] { ListView2_DblClick(); };
    // The four mouse arguments pass through unchanged, as for ListView1.
    ListView2->MouseDown = [this](int b, int s, int x, int y) { ListView2_MouseDown(b, s, x, y); };
}

} // namespace wl
