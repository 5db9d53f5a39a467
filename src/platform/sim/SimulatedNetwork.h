#pragma once

// The simulated network: its computers, the running state of their services, the IPC$ sessions open to
// them, and the names its messenger and mail system know. Time comes from the injected clock; the model is
// lazy: a service's due state changes are applied when that service is asked about, so a query costs the
// same whatever the size of the network.

#include "platform/Clock.h"
#include "platform/sim/NetworkDescription.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wl::platform {

class SimulatedNetwork final {
public:
    // How long a start or a stop stays pending.
    static constexpr std::int64_t PENDING_MS = 2000;

    struct Service {
        ServiceDescription description;
        std::uint32_t state = win32::SERVICE_STOPPED;
        std::int64_t pendingDoneMs = 0; // when a start-pending or stop-pending begun here completes
        bool transitionBegun = false;   // pending states read from the description stay as they are
        std::int64_t runningSinceMs = 0;
        // The services of the same computer it depends on (NoService where the name is unknown), and those
        // that depend on it directly.
        std::vector<std::size_t> dependencies;
        std::vector<std::size_t> dependents;

        const std::string& displayName() const;
    };

    struct Computer {
        std::string name;
        std::optional<std::uint32_t> address; // network byte order
        bool reachable = true;
        bool manager = true;
        bool requiresSession = false;
        bool session = false; // an IPC$ session is open to it
        std::vector<Service> services;
        std::unordered_map<std::string, std::size_t> serviceByName; // upper-case key name: first such service
    };

    static constexpr std::size_t NoService = static_cast<std::size_t>(-1);

    SimulatedNetwork(const NetworkDescription& description, IClock& clock);
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    const std::string& localComputerName() const { return m_localComputer; }
    std::vector<std::string> computerNames() const;

    // By name (case-insensitive) or by dotted address text. Null when the network has no such computer.
    Computer* findComputer(std::string_view nameOrAddress);
    Computer* findComputerByAddress(std::uint32_t networkOrderAddress);
    // Index into computer.services, or nullopt.
    static std::optional<std::size_t> findService(const Computer& computer, std::string_view keyName);

    // The service with every transition due by now applied. The calls below settle each service they look at.
    const Service& service(Computer& computer, std::size_t index);

    // Starts the service and the stopped services it depends on. Returns the Win32 result.
    std::uint32_t startService(Computer& computer, std::size_t index);
    // Begins the stop of a running or paused service whose dependents are all stopped.
    std::uint32_t stopService(Computer& computer, std::size_t index);
    // Every service that depends on it, directly or through others: the deepest first (a service comes
    // before every service it depends on), then by key name. Stopping them in this order always works.
    // Costs in proportion to the dependents and their dependencies.
    std::vector<std::size_t> dependents(const Computer& computer, std::size_t index) const;

    bool isMessengerName(std::string_view name) const;
    bool isMapiProfile(std::string_view name) const;

    // The IPC$ session to the named computer (by name or address).
    bool hasSession(std::string_view nameOrAddress);

private:
    static void settle(Service& service, std::int64_t now);
    // The stopped services a start of index takes along (itself first); empty when one of them cannot start.
    std::vector<std::size_t> collectStart(Computer& computer, std::size_t index, std::int64_t now);

    IClock& m_clock;
    std::string m_localComputer;
    std::vector<Computer> m_computers;
    std::unordered_map<std::string, std::size_t> m_computerByName;       // upper-case name: first such computer
    std::unordered_map<std::uint32_t, std::size_t> m_computerByAddress; // first computer with the address
    std::vector<std::string> m_messengerNames;
    std::vector<std::string> m_mapiProfiles;
};

} // namespace wl::platform
