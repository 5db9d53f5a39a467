#pragma once

// Appending to the job log, Jobs.log in the data folder (the folder datapath names; callers refresh it first).
// A scheduled cycle looks the file up once, at its start: while the cycle runs and datapath names the same
// folder, every line goes to that path, and a line that finds the file gone looks it up again. Outside a cycle
// each line looks the file up.

#include "common/FileResult.h"

#include <QByteArray>
#include <QString>

namespace wl {

class JobsLog final {
public:
    JobsLog() = delete;

    // Keeps the path found at its making for its lifetime, the length of a cycle.
    class CycleScope final {
    public:
        CycleScope();
        ~CycleScope();
        CycleScope(const CycleScope&) = delete;
        CycleScope& operator=(const CycleScope&) = delete;
    };

    // The file's path: the cycle's while one runs in the folder, else looked up now.
    static QString path();
    // Appends the line and CR LF, as TextFiles::appendLine() does; the file is not created.
    static FileResult append(const QString& line);
    // The same for a line already made: its ANSI bytes with the CR LF; the file's size after it goes to
    // sizeAfter when given (TextFiles::appendBytes()).
    static FileResult appendBytes(const QByteArray& line, qint64* sizeAfter = nullptr);
};

} // namespace wl
