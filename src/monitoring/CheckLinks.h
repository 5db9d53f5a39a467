#pragma once

// The parts of other windows that the checks drive and that those windows put in place while they exist:
// the report window's cycle timer (paused by "&Check Services Now...") and its row list (filled by a report
// pass). A part that is not in place is left out.

#include <QString>
#include <functional>

namespace wl {

class ReportList;
class WindowTimer;

struct CheckLinks {
    WindowTimer* reportTimer = nullptr; // the report window's Timer1
    ReportList* reportRows = nullptr;   // the report window's ListView1
    // Stands in for Form7's sendemail(recipient) when set (tests); its result is not used by the checks.
    std::function<bool(QString recipient)> sendemail;
};

CheckLinks& checkLinks();

} // namespace wl
