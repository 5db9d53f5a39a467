#pragma once

// The result text of the last action of each kind, empty until one runs; quoted by every alert mail.

#include <QString>

namespace wl {

struct ActionResults {
    QString alertresult;
    QString playsoundresult;
    QString restartresult;
    QString startprogramresult;
    QString netsendresult;
};

} // namespace wl
