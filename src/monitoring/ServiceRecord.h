#pragma once

// One watched service as a line of a server file: seven fields, each followed by ";": display name, service
// key name and the five action slots. Fields are cut at the first seven ";" found from the left; text after
// the seventh is ignored. A line with fewer ";" leaves the fields it lacks empty.

#include <QString>
#include <array>

namespace wl {

struct ServiceRecord {
    static constexpr int SlotCount = 5;

    QString displayName;
    QString keyName;
    std::array<QString, SlotCount> actions;

    // Whether a line before the properties marker is a record: its last character is ";".
    static bool isRecordLine(const QString& line);
    // The fields of a record line.
    static ServiceRecord parse(const QString& line);
    // The stored line: the seven fields, each followed by ";".
    QString line() const;

    // The five slots joined by three blanks each, empty slots included (the action column of the lists).
    QString actionColumn() const;
    static QString actionColumn(const std::array<QString, SlotCount>& actions);

    bool operator==(const ServiceRecord&) const = default;
};

} // namespace wl
