#pragma once

// The file SimulatedNetwork.json that describes a simulated network: reading it with errors that name the
// file and the line, and writing it in its fixed layout (two-space indent, one field per line, lists of
// names on one line).

#include "platform/sim/NetworkDescription.h"

#include <QString>
#include <optional>

namespace wl::platform {

inline constexpr const char* NETWORK_FILE_NAME = "SimulatedNetwork.json";

struct NetworkLoadResult {
    std::optional<NetworkDescription> network;
    // Empty on success; else "<file name>, line <n>: <what is wrong>".
    QString error;
};

NetworkLoadResult loadNetworkFile(const QString& path);
// The file's text in its fixed layout, UTF-8 with LF line ends.
QByteArray networkFileText(const NetworkDescription& network);
// Replaces the file as a whole. False with the reason in error when it cannot be written.
bool writeNetworkFile(const QString& path, const NetworkDescription& network, QString* error = nullptr);

// The words of the file for service states 1 to 7 and start types 0 to 4.
QString stateWord(std::uint32_t state);
std::optional<std::uint32_t> stateFromWord(const QString& word);
QString startTypeWord(std::uint32_t startType);
std::optional<std::uint32_t> startTypeFromWord(const QString& word);

} // namespace wl::platform
