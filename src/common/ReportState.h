#pragma once

// State of the instant report shared with the checks.

#include <QString>

namespace wl {

struct ReportState {
    bool reportactive = false; // the report is running a traversal: every check adds a report row
    bool reportstopped = false;        // the user stopped the report cycle
    bool noservicesconfigured = false; // Computers was missing or empty: ticks start no pass
    QString nextreporttime;            // date-time of the next report pass, as text
    bool exportcancelled = false;      // the latest manual export's Save dialog was cancelled
    QString filtertextrunning;         // "running" or empty
    QString filtertextnotrunning;      // "not running" or empty
    QString filtertexterrors;          // "errors" or empty
};

} // namespace wl
