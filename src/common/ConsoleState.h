#pragma once

// Program-wide state of the main window and its operations.

#include <QString>
#include <cstdint>

namespace wl {

struct ConsoleState {
    QString datapath; // the data folder, copied from the main window's Text7 before a path is built
    QString currentserver;
    QString localcomputer;
    bool showallservices = true; // the last list button pressed was "Show all Services"
    int selectedserviceitem = 0; // the services-pane row (1-based) last clicked, right-clicked or jumped to; 0 for none
    QString selecteditemtext;    // the display name of the services-pane row last refreshed
    bool editmode = false;
    // The row of the service being edited in each of the setup window's five action-slot lists.
    int editrow1 = -1;
    int editrow2 = -1;
    int editrow3 = -1;
    int editrow4 = -1;
    int editrow5 = -1;
    QString scaninterval; // the scan interval as text
    QString liveinterval; // the interval in force for the scheduler, shown by the setup window's Form2.Label5
    bool checknowrunning = false;
    std::int64_t ticknow = 0;     // the scheduler's current tick, local milliseconds (platform clock)
    bool serverreachable = false; // the server the scheduled traversal visits answered its ping
    QString lastpingresult;
    bool traymenuopen = false; // the tray menu is open and watched
    bool listingfailed = false;
    bool netsendtest = false;
    bool joblogfailurereported = false; // a check could not make the missing job log and said so
    bool unattended = false; // the program is on the way out of a close request: nobody answers a box
};

} // namespace wl
