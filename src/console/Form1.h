#pragma once

// The main window: start-up and shut-down, the services and servers panes, the menus and the tray. It is the
// hub of the program: its public procedures are the shared operations that the other windows call as
// Form1::get().<name>. They are defined in the folder of the subsystem that owns them:
//   console/Form1.cpp           window, controls, menus (construction only)
//   console/Form1Startup.cpp    Form_Load, Form_Activate, the ways out
//   console/Form1Services.cpp   service-manager operations, services pane, state poll, button sync
//   console/Form1Servers.cpp    servers pane, server inventory, reachability timer
//   console/Form1Ping.cpp       pingserver, validate, unvalidate
//   console/Form1Menus.cpp      menu and tray handlers, tray callback and watchdog, log viewer, help
//   monitoring/Form1Monitoring.cpp  scheduler, scheduled and immediate traversals, check of one service
//   alerts/Form1Actions.cpp     failure actions, alarm beeper, alarm resets
//   alerts/Form1Mail.cpp        alert mail through MAPI, the start-up profile test

#include "common/ComboBox.h"
#include "common/Form.h"
#include "common/ImageList.h"
#include "common/ListBox.h"
#include "common/ListView.h"
#include "common/TextBox.h"
#include "platform/ui/WindowTimer.h"
#include "platform/ui/TrayIcon.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <optional>

namespace wl {

struct ServerFileRead;

class Form1 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    Form1();
    ~Form1() override;
    static Form1& get() { return DefaultInstance<Form1>::get(); }

    // ---- Controls -------------------------------------------------------------------------------------
    // Hidden stores.
    TextBox* Text1;  // current server (upper case)
    TextBox* Text7;  // the DataFolder
    TextBox* Text8;  // IPC$ password (always empty)
    TextBox* Text9;  // IPC$ user name (always empty)
    ListBox* List1;  // display names parallel to the services pane
    ListBox* List3;  // key names parallel to the services pane
    ListBox* List4;  // key names parallel to List2
    ComboBox* Combo1; // monitored-server chooser
    // Service details (read-only).
    TextBox* Text3;  // "Service Name :"
    TextBox* Text4;  // "Service State :"
    TextBox* Text5;  // "Start Type :"
    TextBox* Text6;  // "Start Account :"
    TextBox* Text2;  // "Associated File :"
    ListBox* List2;  // running dependents
    QLabel* Label1;  // services pane caption
    QLabel* Label2;  // "Servers list:"
    QLabel* Label10; // busy text
    ListView* ListView1; // services pane
    ListView* ListView2; // servers pane
    ImageList ImageList1;
    // Buttons.
    QPushButton* Command1;  // "Start Service"
    QPushButton* Command2;  // "Show all Services"
    QPushButton* Command3;  // "&Browse..."
    QPushButton* Command4;  // "&Exit Program"
    QPushButton* Command5;  // "Stop Service"
    QPushButton* Command6;  // "Show active Services"
    QPushButton* Command7;  // "Service &Monitor..."
    QPushButton* Command8;  // "Show Rep&ort..."
    QPushButton* Command9;  // "&Check Services Now..."
    QPushButton* Command10; // "&Local "
    QPushButton* Command11; // "Show in &Tray only"
    QPushButton* Command12; // "Reset &Alert"
    QPushButton* Command13; // "&Add Server..."
    QPushButton* Command14; // "&Remove Server"
    // Timers.
    WindowTimer* Timer1; // state poll, 1000 ms
    WindowTimer* Timer2; // button synchronisation, 100 ms
    WindowTimer* Timer5; // scan scheduler, 1000 ms
    WindowTimer* Timer6; // alarm beeper, 250 ms
    WindowTimer* Timer8; // tray-menu watchdog, 200 ms
    WindowTimer* Timer9; // reachability, 60000 ms
    // Menu bar.
    QMenu* mnuFile;
    QAction* mnuExit;
    QMenu* mnuMenu;
    QAction* mnuChecknow;
    QAction* mnuServicemonitor;
    QAction* mnuAllservices;
    QAction* mnuActiveservices;
    QAction* mnureport;
    QMenu* mnuWindow;
    QAction* mnuHide;
    QMenu* mnulog;
    QAction* mnushowlogfile;
    QAction* mnudeletelogfile;
    QMenu* mnuemailoptions;
    QAction* mnusetemailoptions;
    QMenu* mnuInfo;
    QAction* mnuAbout;
    QAction* mnuhelp;
    // Tray menu.
    QMenu* mnuPopUp;
    QAction* mnuTrayExit;
    QAction* mnuTrayinfo;
    QAction* mnuTrayMaximize;
    QAction* mnutrayChecknow;
    QAction* trymnushowreport;
    QAction* traymnuresetalert;
    // Services-pane context menu.
    QMenu* mnumonitor;
    QAction* mnumonitorservice;
    QAction* mnustopservice;
    QAction* mnustartservice;
    // Servers-pane context menu.
    QMenu* mnushowmonitor;
    QAction* mnushowall;
    QAction* mnushowactive;
    QAction* mnumonwin;
    QAction* mnuaddserver;
    QAction* mnuremoveserver;
    QAction* mnumaintenance;
    QAction* mnuoutmaintenance;
    QAction* mnuproperties;

    // ---- Members of the window ----------------------------------------------------------------------
    QString laststate;       // StateText of the last completed details query
    bool scmopenfailed = false;
    int selectedindex = 0;   // 0-based index of the row last refreshed
    QString intervalline;    // first line of Interval, start-up only
    // The next scan, in local milliseconds (DateText): none until start-up's first cycle. Kept as a time, not
    // as its text, so that no locale's text has to be read back.
    std::optional<std::int64_t> nextscantime;
    std::int32_t traymessage = 0;
    bool traybusy = false;

    // ---- Start-up and shut-down (console/Form1Startup.cpp) ---------------------------------------------
    void Command4_Click();
    void mnuExit_Click();
    void mnuTrayExit_Click();
    // The ways out; `mode` is the toolkit's unload mode of a close request.
    void closeRequest(int mode);
    // Ends the program at once: no further handler of any window runs.
    void endProgram();
    // What ending does. The default ends the process on the spot. An embedding that keeps the process (a
    // test) installs its own; endProgram() then stops the window's timers, sets programended and returns.
    static void setEndHandler(std::function<void()> handler);
    bool programended = false;
    // Computerlist was there at start-up but could not be read: no writer replaces it.
    bool computerlistunreadable = false;
    // Start-up has let this copy run and filled the servers pane: from here on the ways out save.
    bool startupsettled = false;
    platform::TrayIconData trayicondata;

    // ---- Service-manager operations and services pane (console/Form1Services.cpp) ----------------------
    void GetServiceInfo(std::int32_t& lngServiceType);
    void servicedetails(QString service);
    void servstart();
    void servstop(QString service);
    void depservices(std::int32_t& lngServiceType);
    void stopdependents(QString servname);
    void Command1_Click();
    void Command2_Click();
    void Command5_Click();
    void Command6_Click();
    void mnustartservice_Click();
    void mnustopservice_Click();
    void ListView1_Click();
    void ListView1_MouseDown(int button, int shift, int x, int y);
    void List1_Click();
    void List2_Click();
    void Text1_Change();
    void Text3_Change();
    void Timer1_Timer();
    void Timer2_Timer();
    bool listingrunning = false; // a listing is under way: no other starts inside it
    bool pollrunning = false;    // a poll tick is under way: further ticks do nothing

    // ---- Servers pane (console/Form1Servers.cpp) --------------------------------------------------------
    void writecomputerlist();
    void Command10_Click();
    void Command3_Click();
    void Command13_Click();
    void Command14_Click();
    void ListView2_Click();
    void ListView2_DblClick();
    void ListView2_MouseDown(int button, int shift, int x, int y);
    void mnuaddserver_Click();
    void mnuremoveserver_Click();
    void mnumaintenance_Click();
    void mnuoutmaintenance_Click();
    void Combo1_Click();
    void Timer9_Timer();
    // ServerIcon, the image of a servers-pane item.
    static constexpr int IconReachable = 7;
    static constexpr int IconUnreachable = 8;
    static constexpr int IconMonitoredReachable = 9;
    static constexpr int IconMonitoredUnreachable = 10;
    static bool isMonitoredIcon(int icon) { return icon == IconMonitoredReachable || icon == IconMonitoredUnreachable; }
    // One Computerlist line as read at start-up: the server's name and whether it is monitored.
    struct ComputerlistEntry {
        QString name;
        bool monitored = false;
    };
    static ComputerlistEntry computerlistentry(const QString& line);
    // False, after the message "Invalid Servername !", for a name that cannot be a server of the pane.
    bool acceptservername(const QString& name);
    // The selected item of the servers pane; 0 when the pane is empty or nothing is selected.
    int selectedserver() const;
    void clearserviceview();

    // ---- Ping and IPC$ sessions (console/Form1Ping.cpp) -------------------------------------------------
    void pingserver(QString computername);
    void validate(QString computername);
    void unvalidate(QString computername);

    // ---- Menus, tray, log viewer, help (console/Form1Menus.cpp) -----------------------------------------
    void trayCallback(int code);
    // Shows the main window in front, out of the tray or out of its minimised state (a maximised window
    // comes back maximised).
    void bringBack();
    // "Show in &Tray only": hides the main window to the tray. On a desktop without a tray host nothing would
    // bring a hidden window back, so the window is minimised instead and keeps its task-bar entry.
    void hideToTray();
    // A tray host came or went. With one the window has no task-bar entry and the tray icon is added again;
    // without one it has a task-bar entry, and a window hidden to the tray comes back minimised.
    void trayHostChanged(bool available);
    bool hiddentotray = false;
    void mnuPopUp_Click();
    void Timer8_Timer();
    void Command11_Click();
    void Command8_Click();
    void mnuChecknow_Click();
    void mnuServicemonitor_Click();
    void mnuAllservices_Click();
    void mnuActiveservices_Click();
    void mnureport_Click();
    void mnuHide_Click();
    void mnushowlogfile_Click();
    void mnudeletelogfile_Click();
    void mnusetemailoptions_Click();
    void mnuAbout_Click();
    void mnuhelp_Click();
    void mnuTrayinfo_Click();
    void mnuTrayMaximize_Click();
    void mnutrayChecknow_Click();
    void trymnushowreport_Click();
    void mnushowall_Click();
    void mnushowactive_Click();
    void mnumonwin_Click();
    void mnuproperties_Click();
    void mnumonitorservice_Click();
    void Command7_Click();
    // The tray-menu watchdog's view of the desktop: the left button, the cursor's x and the foreground
    // window's horizontal extent, in twips.
    struct ForegroundSample {
        bool leftButtonPressed = false;
        int cursorX = 0;
        int windowLeft = 0;
        int windowRight = 0;
        bool cursorOnMenu = false; // over the open tray menu itself
    };
    enum class WatchdogStep { Nothing, StopWatching, CloseMenu };
    static WatchdogStep watchdogstep(const ForegroundSample& sample, bool menuOpen);
    // Samples the desktop for the watchdog (replaced in tests).
    std::function<ForegroundSample()> sampleforeground;
    // Whether the main window is the foreground window (replaced in tests).
    std::function<bool()> mainwindowinfront;

    // ---- Monitoring (monitoring/Form1Monitoring.cpp) ----------------------------------------------------
    void lookinfile(QString server);
    // The same from the file as it was read under the name rule.
    void lookinfile(const QString& server, const ServerFileRead& read);
    // True, after saying so and why in a box, when the server's file is left as it is (monitoring/Form1Setup.cpp).
    bool fileleftalone(const QString& server);
    // The same for the file as it was read under the name rule.
    bool fileleftalone(const QString& server, const ServerFileRead& read);
    void Timer5_Timer();
    void checkintervall(QString period);
    void trigger();
    void monitorservice(QString service);
    void Command9_Click();
    void triggerimmediate();
    void monitorimmediate(QString service);

    // ---- Failure actions and alarm (alerts/Form1Actions.cpp) --------------------------------------------
    void subalert();
    void playwav(QString wavfile);
    void subrestart(QString computername, QString service);
    void substartprogram(QString progtostart);
    void Timer6_Timer();
    void Command12_Click();
    void traymnuresetalert_Click();
    // The alarm reset of the three reset controls: beeper off, sound stopped.
    void resetAlarm();

    // ---- Mail (alerts/Form1Mail.cpp) --------------------------------------------------------------------
    void subemail(QString emailaddress);
    void checkmailprofile();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void buildWindow();
    void addtrayicon();
    void buildMenus();
    void connectHandlers();
};

} // namespace wl
