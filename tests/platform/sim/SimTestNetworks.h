/*
 * Builds network descriptions in memory, so that a simulated platform can be set up without a
 * description file. Two small helpers fill in a service and a computer with fixed defaults, and
 * the conformance network is put together from them, along with its messenger names and mail
 * profiles. Each call returns a new value that the caller may change freely. Tests compare against
 * these names, addresses and their order, so an added or moved computer changes expected results
 * elsewhere.
 */
#pragma once

// Small networks for the tests of the simulated platform.

#include "platform/sim/NetworkDescription.h"

#include <string>
#include <vector>

namespace wl::test {

inline platform::ServiceDescription service(std::string name, std::uint32_t state = win32::SERVICE_RUNNING,
                                            std::vector<std::string> dependsOn = {},
                                            std::uint32_t startType = win32::SERVICE_DEMAND_START,
                                            std::uint32_t stopsAfterSeconds = 0)
{
    platform::ServiceDescription s;
    // Copied, not moved, because the name is used again below: "AppHost" also gives "AppHost
    // Service" and C:\WINNT\system32\AppHost.exe.
    s.name = name;
    s.displayName = name + " Service";
    s.state = state;
    s.startType = startType;
    s.account = "LocalSystem";
    s.path = "C:\\WINNT\\system32\\" + name + ".exe";
    s.dependsOn = std::move(dependsOn);
    s.stopsAfterSeconds = stopsAfterSeconds;
    return s;
}

inline platform::ComputerDescription computer(std::string name, std::string address,
                                              std::vector<platform::ServiceDescription> services = {})
{
    platform::ComputerDescription c;
    c.name = std::move(name);
    c.address = std::move(address);
    c.services = std::move(services);
    return c;
}

// The network the conformance suite runs against.
inline platform::NetworkDescription conformanceNetwork()
{
    using namespace win32;
    platform::NetworkDescription n;
    n.localComputer = "WARDSTATION";
    n.computers.push_back(computer("WARDSTATION", "10.1.0.1", {service("EventLog")}));
    // AppAgent depends on AppHost, which depends on RpcSs, so the dependencies form a chain and
    // not just a pair. The names refer to services in this same list.
    n.computers.push_back(computer("SRV-APP01", "10.1.0.11",
                                   {
                                       service("EventLog"),
                                       service("RpcSs"),
                                       service("AppHost", SERVICE_RUNNING, {"RpcSs"}),
                                       service("AppAgent", SERVICE_RUNNING, {"AppHost"}),
                                       service("Reporter", SERVICE_STOPPED),
                                       service("Batch", SERVICE_STOPPED, {}, SERVICE_DEMAND_START, 30),
                                       service("Indexer"),
                                   }));
    platform::ComputerDescription db = computer("SRV-DB01", "10.1.0.21", {service("MSSQLSERVER")});
    // Set before push_back, which stores a copy; a later change to the local variable would not
    // reach the network.
    db.requiresSession = true;
    n.computers.push_back(db);
    n.computers.push_back(computer("SRV-QUIET", "10.1.0.31", {service("EventLog"), service("Spooler")}));
    platform::ComputerDescription gone = computer("SRV-GONE", "10.1.0.41", {service("EventLog")});
    gone.reachable = false;
    n.computers.push_back(gone);
    // The only recipient and, below, the only mail profile that exist; tests use other names such
    // as NOBODY to get the failures.
    n.messengerNames = {"OPERATOR"};
    n.mapiProfiles = {"Operations"};
    return n;
}

} // namespace wl::test
