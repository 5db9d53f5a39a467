#include "platform/sim/SimulatedNetwork.h"

#include "platform/sim/Ipv4Text.h"
#include "platform/sim/SimNames.h"

#include <algorithm>

namespace wl::platform {

namespace {

bool containsName(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SimNames::equal(n, name); });
}

} // namespace

const std::string& SimulatedNetwork::Service::displayName() const
{
    return description.displayName.empty() ? description.name : description.displayName;
}

SimulatedNetwork::SimulatedNetwork(const NetworkDescription& description, IClock& clock)
    : m_clock(clock), m_localComputer(description.localComputer), m_messengerNames(description.messengerNames),
      m_mapiProfiles(description.mapiProfiles)
{
    const std::int64_t loadedMs = m_clock.monotonicMs();
    for (const ComputerDescription& cd : description.computers) {
        Computer computer;
        computer.name = cd.name;
        if (const auto bytes = Ipv4Text::parse(cd.address))
            computer.address = Ipv4Text::toNetworkOrder(*bytes);
        computer.reachable = cd.reachable;
        computer.manager = cd.manager;
        computer.requiresSession = cd.requiresSession;
        for (const ServiceDescription& sd : cd.services) {
            Service service;
            service.description = sd;
            service.state = sd.state;
            service.runningSinceMs = loadedMs; // services running at load count as started now
            computer.services.push_back(std::move(service));
        }
        m_computers.push_back(std::move(computer));
    }
}

std::vector<std::string> SimulatedNetwork::computerNames() const
{
    std::vector<std::string> names;
    names.reserve(m_computers.size());
    for (const Computer& c : m_computers)
        names.push_back(c.name);
    return names;
}

SimulatedNetwork::Computer* SimulatedNetwork::findComputer(std::string_view nameOrAddress)
{
    if (nameOrAddress.empty())
        return nullptr;
    for (Computer& c : m_computers) {
        if (SimNames::equal(c.name, nameOrAddress))
            return &c;
    }
    if (const auto bytes = Ipv4Text::parse(nameOrAddress))
        return findComputerByAddress(Ipv4Text::toNetworkOrder(*bytes));
    return nullptr;
}

SimulatedNetwork::Computer* SimulatedNetwork::findComputerByAddress(std::uint32_t networkOrderAddress)
{
    for (Computer& c : m_computers) {
        if (c.address && *c.address == networkOrderAddress)
            return &c;
    }
    return nullptr;
}

std::optional<std::size_t> SimulatedNetwork::findService(const Computer& computer, std::string_view keyName)
{
    for (std::size_t i = 0; i < computer.services.size(); ++i) {
        if (SimNames::equal(computer.services[i].description.name, keyName))
            return i;
    }
    return std::nullopt;
}

void SimulatedNetwork::settle()
{
    const std::int64_t now = m_clock.monotonicMs();
    for (Computer& c : m_computers) {
        for (Service& s : c.services)
            settle(s, now);
    }
}

void SimulatedNetwork::settle(Service& s, std::int64_t now)
{
    if (s.transitionBegun && now >= s.pendingDoneMs) {
        if (s.state == win32::SERVICE_START_PENDING) {
            s.state = win32::SERVICE_RUNNING;
            s.runningSinceMs = s.pendingDoneMs;
        } else if (s.state == win32::SERVICE_STOP_PENDING) {
            s.state = win32::SERVICE_STOPPED;
        }
        s.transitionBegun = false;
    }
    const std::int64_t lifetimeMs = static_cast<std::int64_t>(s.description.stopsAfterSeconds) * 1000;
    if (s.state == win32::SERVICE_RUNNING && lifetimeMs > 0 && now >= s.runningSinceMs + lifetimeMs)
        s.state = win32::SERVICE_STOPPED;
}

const SimulatedNetwork::Service& SimulatedNetwork::service(Computer& computer, std::size_t index)
{
    settle();
    return computer.services.at(index);
}

bool SimulatedNetwork::collectStart(const Computer& computer, std::size_t index, std::vector<bool>& toStart,
                                    std::vector<bool>& visiting) const
{
    if (visiting[index])
        return true; // a dependency cycle: every member is collected once
    visiting[index] = true;
    for (const std::string& name : computer.services[index].description.dependsOn) {
        const auto dep = findService(computer, name);
        if (!dep)
            return false;
        const Service& d = computer.services[*dep];
        if (d.state != win32::SERVICE_STOPPED)
            continue; // already running or on its way: left as it is
        if (d.description.startType == win32::SERVICE_DISABLED)
            return false;
        toStart[*dep] = true;
        if (!collectStart(computer, *dep, toStart, visiting))
            return false;
    }
    return true;
}

std::uint32_t SimulatedNetwork::startService(Computer& computer, std::size_t index)
{
    settle();
    const Service& target = computer.services.at(index);
    if (target.state != win32::SERVICE_STOPPED)
        return win32::ERROR_SERVICE_ALREADY_RUNNING;
    if (target.description.startType == win32::SERVICE_DISABLED)
        return win32::ERROR_SERVICE_DISABLED;
    std::vector<bool> toStart(computer.services.size(), false);
    std::vector<bool> visiting(computer.services.size(), false);
    toStart[index] = true;
    if (!collectStart(computer, index, toStart, visiting))
        return win32::ERROR_SERVICE_DEPENDENCY_FAIL;
    const std::int64_t doneMs = m_clock.monotonicMs() + PENDING_MS;
    for (std::size_t i = 0; i < toStart.size(); ++i) {
        if (!toStart[i])
            continue;
        Service& s = computer.services[i];
        s.state = win32::SERVICE_START_PENDING;
        s.pendingDoneMs = doneMs;
        s.transitionBegun = true;
    }
    return win32::ERROR_SUCCESS;
}

std::uint32_t SimulatedNetwork::stopService(Computer& computer, std::size_t index)
{
    settle();
    Service& target = computer.services.at(index);
    switch (target.state) {
    case win32::SERVICE_STOPPED:
        return win32::ERROR_SERVICE_NOT_ACTIVE;
    case win32::SERVICE_RUNNING:
    case win32::SERVICE_PAUSED:
        break;
    default:
        return win32::ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
    }
    for (std::size_t d : dependents(computer, index)) {
        if (computer.services[d].state != win32::SERVICE_STOPPED)
            return win32::ERROR_DEPENDENT_SERVICES_RUNNING;
    }
    target.state = win32::SERVICE_STOP_PENDING;
    target.pendingDoneMs = m_clock.monotonicMs() + PENDING_MS;
    target.transitionBegun = true;
    return win32::ERROR_SUCCESS;
}

// Longest chain of dependencies from the service down to the target; 0 when it does not reach it.
std::size_t SimulatedNetwork::depth(const Computer& computer, std::size_t index, std::size_t target,
                                    std::vector<int>& memo) const
{
    constexpr int unknown = -1;
    constexpr int visiting = -2;
    if (memo[index] == visiting)
        return 0;
    if (memo[index] != unknown)
        return static_cast<std::size_t>(memo[index]);
    memo[index] = visiting;
    std::size_t best = 0;
    for (const std::string& name : computer.services[index].description.dependsOn) {
        const auto dep = findService(computer, name);
        if (!dep)
            continue;
        if (*dep == target) {
            best = std::max<std::size_t>(best, 1);
            continue;
        }
        const std::size_t below = depth(computer, *dep, target, memo);
        if (below > 0)
            best = std::max(best, below + 1);
    }
    memo[index] = static_cast<int>(best);
    return best;
}

std::vector<std::size_t> SimulatedNetwork::dependents(const Computer& computer, std::size_t index) const
{
    std::vector<int> memo(computer.services.size(), -1);
    std::vector<std::pair<std::size_t, std::size_t>> found; // depth, index
    for (std::size_t i = 0; i < computer.services.size(); ++i) {
        if (i == index)
            continue;
        if (const std::size_t d = depth(computer, i, index, memo); d > 0)
            found.emplace_back(d, i);
    }
    std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return SimNames::less(computer.services[a.second].description.name,
                              computer.services[b.second].description.name);
    });
    std::vector<std::size_t> result;
    result.reserve(found.size());
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

bool SimulatedNetwork::isMessengerName(std::string_view name) const
{
    return containsName(m_messengerNames, name);
}

bool SimulatedNetwork::isMapiProfile(std::string_view name) const
{
    return containsName(m_mapiProfiles, name);
}

bool SimulatedNetwork::hasSession(std::string_view nameOrAddress)
{
    const Computer* c = findComputer(nameOrAddress);
    return c && c->session;
}

} // namespace wl::platform
