#pragma once

// The lines the scheduled checks append to Jobs.log: the date and the time separated by one blank, then
// each field preceded by a tab.

#include "common/FileResult.h"

#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace wl {

class JobLogLine final {
public:
    JobLogLine() = delete;

    static constexpr char MaintenanceText[] = "Server is in Maintenance Mode";
    static constexpr char UnreachableText[] = "Could not reach Server, Server not available.";
    // A server of Computers whose name the name rule refuses (common/ServerFilePath.h).
    static constexpr char InvalidNameText[] = "Invalid Servername: no Service checked.";
    static constexpr char LeftAlonePrefix[] = "File of the Server left as it is, ";
    static constexpr char NoServiceChecked[] = ": no Service checked.";
    static constexpr char OpenManagerFailed[] = "Open Service Manager failed.   Error  ";
    static constexpr char OpenServiceFailed[] = "Open Service failed.   Error  ";
    static constexpr char QueryStatusFailed[] = "Query Service Status failed.   Error  ";

    // The line as the file holds it: ANSI bytes, CR LF at the end.
    static QByteArray make(std::int64_t localMs, std::initializer_list<QStringView> fields);
    // Appends a line made now to the job log (common/JobsLog.h); the file is not created. The log's size
    // after the line goes to sizeAfter when given (-1 when not written).
    static FileResult append(std::initializer_list<QStringView> fields, qint64* sizeAfter = nullptr);
    // The same with fields given as their ANSI bytes already.
    static FileResult appendAnsi(std::initializer_list<std::string_view> fields, qint64* sizeAfter = nullptr);
};

} // namespace wl
