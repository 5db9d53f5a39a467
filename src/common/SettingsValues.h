#pragma once

// The values of the Settings file, one per line in this order. Start-up contents: Booleans false, the
// other values empty, settingsend "eof".

#include "common/NumberText.h"

#include <QString>

namespace wl {

struct SettingsValues {
    static constexpr int LineCount = 20;

    bool autopopup = false;                      // 1
    bool sortascending = false;                  // 2
    NumberText reportinterval;                   // 3, minutes
    NumberText sortcolumn;                       // 4
    bool reporterrors = false;                   // 5
    bool reportrunning = false;                  // 6
    bool reportnotrunning = false;               // 7
    NumberText reportleft;                       // 8, twips
    NumberText reporttop;                        // 9
    NumberText reportwidth;                      // 10
    NumberText reportheight;                     // 11
    NumberText mainleft;                         // 12
    NumberText maintop;                          // 13
    NumberText popupleft;                        // 14
    NumberText popuptop;                         // 15
    bool autoexport = false;                     // 16
    bool autoexportoverwrite = false;            // 17
    NumberText autoexportcount;                  // 18, rows
    QString autoexportpath;                      // 19
    QString settingsend = QStringLiteral("eof"); // 20
};

} // namespace wl
