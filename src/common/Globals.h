#pragma once

// All program-wide variables, grouped by owner.

#include "common/ActionResults.h"
#include "common/CheckContext.h"
#include "common/ConsoleState.h"
#include "common/MailSettings.h"
#include "common/ReportState.h"
#include "common/SettingsValues.h"

namespace wl {

struct Globals {
    SettingsValues settings;
    CheckContext check;
    ActionResults results;
    MailSettings mail;
    ReportState report;
    ConsoleState console;
};

Globals& globals();
// Back to the values at program start.
void resetGlobals();

} // namespace wl
