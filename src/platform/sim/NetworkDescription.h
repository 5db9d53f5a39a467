#pragma once

// What a simulated network is made of, as read from and written to its file. Plain data: the running
// state lives in SimulatedNetwork.

#include "platform/Win32Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wl::platform {

struct ServiceDescription {
    std::string name;        // key name
    std::string displayName; // empty: the key name
    std::uint32_t state = win32::SERVICE_RUNNING;
    std::uint32_t startType = win32::SERVICE_DEMAND_START;
    std::string account;
    std::string path;
    std::vector<std::string> dependsOn;  // key names of services of the same computer
    std::uint32_t stopsAfterSeconds = 0; // > 0: a running service stops by itself that long after its start

    bool operator==(const ServiceDescription&) const = default;
};

struct ComputerDescription {
    std::string name;
    std::string address; // dotted IPv4 text; empty: the name resolves to nothing
    bool reachable = true;
    bool manager = true;          // has a service control manager that answers
    bool requiresSession = false; // its manager refuses access until an IPC$ session is open
    std::vector<ServiceDescription> services;

    bool operator==(const ComputerDescription&) const = default;
};

struct NetworkDescription {
    std::string localComputer;
    std::vector<ComputerDescription> computers;
    std::vector<std::string> messengerNames;
    std::vector<std::string> mapiProfiles;

    bool operator==(const NetworkDescription&) const = default;
};

} // namespace wl::platform
