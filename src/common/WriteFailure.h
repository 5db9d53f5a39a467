#pragma once

// How a failed write of a whole file is made known. While a person can answer, the standard error box:
// " Error  ", the number, "  occured:   " and the description (critical, titled "Wardline"), shown without
// waiting while a traversal runs (common/NoWaiting.h). On the way
// out of a close request (a signal, the session ending) nothing may wait for a person: the failure goes to
// the job log, or to standard error when the job log cannot take it, and the way out goes on.

#include "common/FileResult.h"

#include <QString>
#include <QStringList>

namespace wl {

class WriteFailure final {
public:
    WriteFailure() = delete;

    // True when the write succeeded; otherwise the failure is reported and the result is false.
    static bool check(const FileResult& result, const QString& path);
    static void report(const FileResult& result, const QString& path);

    // " Error  " & number & "  occured:   " & description.
    static QString text(const FileResult& result);
    // The job-log line of a failure reported while nobody can answer.
    static QString logLine(const FileResult& result, const QString& path);

    // From here to the end of the process nobody answers a box: failures are logged instead.
    static void setUnattended(bool unattended);
    static bool unattended();

    // While start-up runs, before the first check, nothing may wait for a person: a failure is shown without
    // waiting and kept for the job log, which start-up may make only later.
    class StartUp final {
    public:
        StartUp();
        ~StartUp();
        StartUp(const StartUp&) = delete;
        StartUp& operator=(const StartUp&) = delete;
        // The job-log texts of the failures so far (logLine), each once; taken, they are forgotten.
        static QStringList takeLogLines();
    };
};

} // namespace wl
