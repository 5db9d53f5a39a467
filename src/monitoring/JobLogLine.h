#pragma once

// The lines the scheduled checks append to Jobs.log: the date and the time separated by one blank, then
// each field preceded by a tab.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace wl {

class JobLogLine final {
public:
    JobLogLine() = delete;

    static constexpr char MaintenanceText[] = "Server is in Maintenance Mode";
    static constexpr char UnreachableText[] = "Could not reach Server, Server not available.";
    static constexpr char OpenManagerFailed[] = "Open Service Manager failed.   Error  ";
    static constexpr char OpenServiceFailed[] = "Open Service failed.   Error  ";
    static constexpr char QueryStatusFailed[] = "Query Service Status failed.   Error  ";

    static QString make(std::int64_t localMs, const QStringList& fields);
    // Appends a line made now to the job log at path; false when it could not be written.
    static bool append(const QString& path, const QStringList& fields);
};

} // namespace wl
