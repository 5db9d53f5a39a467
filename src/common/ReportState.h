#pragma once

// State of the instant report shared with the checks.

namespace wl {

struct ReportState {
    bool reportactive = false; // the report is running a traversal: every check adds a report row
};

} // namespace wl
