#pragma once

// The simulated network: its computers, the running state of their services, the IPC$ sessions open to
// them, and the names its messenger and mail system know. Time comes from the injected clock; the model is
// lazy and applies the state changes that are due whenever it is asked about a service.

#include "platform/Clock.h"
#include "platform/sim/NetworkDescription.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    };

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

    // Applies every transition due by now. Every query below calls it first.
    void settle();
    const Service& service(Computer& computer, std::size_t index);

    // Starts the service and the stopped services it depends on. Returns the Win32 result.
    std::uint32_t startService(Computer& computer, std::size_t index);
    // Begins the stop of a running or paused service whose dependents are all stopped.
    std::uint32_t stopService(Computer& computer, std::size_t index);
    // Every service that depends on it, directly or through others: the deepest first (a service comes
    // before every service it depends on), then by key name. Stopping them in this order always works.
    std::vector<std::size_t> dependents(const Computer& computer, std::size_t index) const;

    bool isMessengerName(std::string_view name) const;
    bool isMapiProfile(std::string_view name) const;

    // The IPC$ session to the named computer (by name or address).
    bool hasSession(std::string_view nameOrAddress);

private:
    void settle(Service& service, std::int64_t now);
    bool collectStart(const Computer& computer, std::size_t index, std::vector<bool>& toStart,
                      std::vector<bool>& visiting) const;
    std::size_t depth(const Computer& computer, std::size_t index, std::size_t target, std::vector<int>& memo) const;

    IClock& m_clock;
    std::string m_localComputer;
    std::vector<Computer> m_computers;
    std::vector<std::string> m_messengerNames;
    std::vector<std::string> m_mapiProfiles;
};

} // namespace wl::platform
