#pragma once
// The simulated network the benchmarks watch: the local computer and numbered servers, each with the same
// numbered services.

#include "platform/Win32Types.h"
#include "platform/sim/SimulatedPlatform.h"

#include <cstdio>
#include <functional>
#include <string>

namespace bench {

struct Size {
    int servers = 0;
    int services = 0; // watched on each server

    int checks() const { return servers * services; }
    std::string text() const { return std::to_string(servers) + "x" + std::to_string(services); }
};

inline std::string serverName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "SRV-%04d", i + 1);
    return name;
}

inline std::string serviceName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "Svc%03d", i + 1);
    return name;
}

// size.servers servers of size.services services each; stateOf gives the state of service v (running when
// not given).
inline wl::platform::NetworkDescription network(Size size, const std::function<std::uint32_t(int)>& stateOf = {})
{
    wl::platform::NetworkDescription n;
    n.localComputer = "WARDSTATION";
    wl::platform::ComputerDescription local;
    local.name = "WARDSTATION";
    local.address = "10.0.0.1";
    n.computers.push_back(local);
    for (int s = 0; s < size.servers; ++s) {
        wl::platform::ComputerDescription c;
        c.name = serverName(s);
        c.address = "10.1." + std::to_string(s / 250) + "." + std::to_string(s % 250 + 2);
        for (int v = 0; v < size.services; ++v) {
            wl::platform::ServiceDescription d;
            d.name = serviceName(v);
            d.state = stateOf ? stateOf(v) : wl::win32::SERVICE_RUNNING;
            c.services.push_back(d);
        }
        n.computers.push_back(c);
    }
    return n;
}

} // namespace bench
