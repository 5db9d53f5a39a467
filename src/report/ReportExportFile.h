#pragma once

// The export file of the report: one line per report row in the list's order, the row's seven cell texts
// separated by tabs, ANSI text, CR LF after every line, no header.

#include "common/FileResult.h"

#include <QString>
#include <QStringList>

namespace wl {

class ReportList;

class ReportExportFile final {
public:
    ReportExportFile() = delete;

    static constexpr int CellCount = 7;

    // The lines of every row of the list, first to last.
    static QStringList lines(const ReportList& rows);

    // The name the manual export writes for the path the Save dialog returned: the path itself when its
    // extension is "txt" in any letter case, else the file name's extension (after its last dot) replaced by
    // "txt", or ".txt" added to a name without a dot.
    static QString txtName(const QString& chosenPath);

    // Creates the file with the lines, replacing an existing one.
    static FileResult write(const QString& path, const QStringList& lines);
    // Adds the lines at the end of an existing file in one write; a failed write leaves the file as it was.
    static FileResult append(const QString& path, const QStringList& lines);
};

} // namespace wl
