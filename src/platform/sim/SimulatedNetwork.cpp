/*
 * Builds an indexed model of computers and their services from a description, then answers lookups
 * and carries out service starts and stops on it. Maps lead from upper-case names to positions in
 * vectors, and the services of one computer refer to each other by such positions in both
 * directions. No timer runs: startService and stopService mark services as pending with a due
 * time, and settle moves them on when a later call looks at them. A current state therefore has to
 * be read through service(), not straight from the vector. The reverse links feed dependents(), on
 * which stopService bases its refusal.
 */
#include "platform/sim/SimulatedNetwork.h"

#include "platform/sim/Ipv4Text.h"
#include "platform/sim/SimNames.h"

#include <algorithm>
#include <unordered_set>

namespace wl::platform {

namespace {

bool containsName(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SimNames::equal(n, name); });
}

} // namespace

// Falls back to the key name when the description gives no display name. The reference points into
// the service and lives no longer than it.
const std::string& SimulatedNetwork::Service::displayName() const
{
    return description.displayName.empty() ? description.name : description.displayName;
}

SimulatedNetwork::SimulatedNetwork(const NetworkDescription& description, IClock& clock)
    : m_clock(clock), m_localComputer(description.localComputer), m_messengerNames(description.messengerNames),
      m_mapiProfiles(description.mapiProfiles)
{
    const std::int64_t loadedMs = m_clock.monotonicMs();
    m_computers.reserve(description.computers.size());
    for (const ComputerDescription& cd : description.computers) {
        Computer computer;
        computer.name = cd.name;
        // Text that does not parse leaves the address unset, so the computer can then be found by
        // name only.
        if (const auto bytes = Ipv4Text::parse(cd.address))
            computer.address = Ipv4Text::toNetworkOrder(*bytes);
        computer.reachable = cd.reachable;
        computer.manager = cd.manager;
        computer.requiresSession = cd.requiresSession;
        computer.services.reserve(cd.services.size());
        for (const ServiceDescription& sd : cd.services) {
            Service service;
            service.description = sd;
            service.state = sd.state;
            service.runningSinceMs = loadedMs; // services running at load count as started now
            // The size before the push is the index the service is about to get. emplace does not
            // overwrite, so of two services with the same upper-case name the first keeps the
            // entry.
            computer.serviceByName.emplace(SimNames::upper(sd.name), computer.services.size());
            computer.services.push_back(std::move(service));
        }
        // Links are resolved in a second pass because a service may depend on one listed after it.
        // The vector no longer grows here, so s stays valid while other elements receive their
        // reverse links. An unknown name is kept as NoService, which later makes a start fail.
        for (std::size_t i = 0; i < computer.services.size(); ++i) {
            Service& s = computer.services[i];
            s.dependencies.reserve(s.description.dependsOn.size());
            for (const std::string& name : s.description.dependsOn) {
                const std::size_t dep = findService(computer, name).value_or(NoService);
                s.dependencies.push_back(dep);
                if (dep != NoService)
                    computer.services[dep].dependents.push_back(i);
            }
        }
        m_computerByName.emplace(SimNames::upper(computer.name), m_computers.size());
        if (computer.address)
            m_computerByAddress.emplace(*computer.address, m_computers.size());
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

// The name is tried before the address, so a computer whose name looks like a dotted address wins
// over the one that has that address. The pointer leads into m_computers, which does not grow
// after construction.
SimulatedNetwork::Computer* SimulatedNetwork::findComputer(std::string_view nameOrAddress)
{
    if (nameOrAddress.empty())
        return nullptr;
    if (const auto it = m_computerByName.find(SimNames::upper(nameOrAddress)); it != m_computerByName.end())
        return &m_computers[it->second];
    if (const auto bytes = Ipv4Text::parse(nameOrAddress))
        return findComputerByAddress(Ipv4Text::toNetworkOrder(*bytes));
    return nullptr;
}

SimulatedNetwork::Computer* SimulatedNetwork::findComputerByAddress(std::uint32_t networkOrderAddress)
{
    const auto it = m_computerByAddress.find(networkOrderAddress);
    return it == m_computerByAddress.end() ? nullptr : &m_computers[it->second];
}

std::optional<std::size_t> SimulatedNetwork::findService(const Computer& computer, std::string_view keyName)
{
    const auto it = computer.serviceByName.find(SimNames::upper(keyName));
    if (it == computer.serviceByName.end())
        return std::nullopt;
    return it->second;
}

// Applies what has become due by now, completion first and lifetime second, so one late call can
// do both. With a start at 10000 ms and a lifetime of 5 seconds, the service runs from 12000 and
// ends at 17000; a first query at 20000 passes through running and reports it stopped.
void SimulatedNetwork::settle(Service& s, std::int64_t now)
{
    if (s.transitionBegun && now >= s.pendingDoneMs) {
        if (s.state == win32::SERVICE_START_PENDING) {
            s.state = win32::SERVICE_RUNNING;
            // Counted from the due time, not from the time of the query, so the lifetime does not
            // depend on when someone asks.
            s.runningSinceMs = s.pendingDoneMs;
        } else if (s.state == win32::SERVICE_STOP_PENDING) {
            s.state = win32::SERVICE_STOPPED;
        }
        s.transitionBegun = false;
    }
    // Widened before the multiplication so that it is done in 64 bits. Zero or a negative value
    // means no limit.
    const std::int64_t lifetimeMs = static_cast<std::int64_t>(s.description.stopsAfterSeconds) * 1000;
    if (s.state == win32::SERVICE_RUNNING && lifetimeMs > 0 && now >= s.runningSinceMs + lifetimeMs)
        s.state = win32::SERVICE_STOPPED;
}

// An index out of range throws std::out_of_range from at().
const SimulatedNetwork::Service& SimulatedNetwork::service(Computer& computer, std::size_t index)
{
    Service& s = computer.services.at(index);
    settle(s, m_clock.monotonicMs());
    return s;
}

// The vector is both the result and the work queue: next moves along it while new dependencies are
// appended. On success it holds at least index itself, so an empty result can only mean failure.
std::vector<std::size_t> SimulatedNetwork::collectStart(Computer& computer, std::size_t index, std::int64_t now)
{
    // Every stopped service reached through stopped dependencies, each once (dependency cycles included);
    // running or pending ones are left as they are and not looked through.
    std::vector<std::size_t> toStart{index};
    std::unordered_set<std::size_t> seen{index};
    for (std::size_t next = 0; next < toStart.size(); ++next) {
        for (const std::size_t dep : computer.services[toStart[next]].dependencies) {
            if (dep == NoService)
                return {};
            if (seen.count(dep))
                continue;
            Service& d = computer.services[dep];
            settle(d, now);
            if (d.state != win32::SERVICE_STOPPED)
                continue;
            if (d.description.startType == win32::SERVICE_DISABLED)
                return {};
            seen.insert(dep);
            toStart.push_back(dep);
        }
    }
    return toStart;
}

std::uint32_t SimulatedNetwork::startService(Computer& computer, std::size_t index)
{
    const std::int64_t now = m_clock.monotonicMs();
    const Service& target = service(computer, index);
    // Anything but stopped is refused here, pending and paused states included.
    if (target.state != win32::SERVICE_STOPPED)
        return win32::ERROR_SERVICE_ALREADY_RUNNING;
    // collectStart checks the start type of dependencies only, so the target's own is checked
    // here.
    if (target.description.startType == win32::SERVICE_DISABLED)
        return win32::ERROR_SERVICE_DISABLED;
    // The whole set is known before any state changes, so a failing dependency leaves no service
    // half started.
    const std::vector<std::size_t> toStart = collectStart(computer, index, now);
    if (toStart.empty())
        return win32::ERROR_SERVICE_DEPENDENCY_FAIL;
    // One due time serves the whole set: started at 5000 ms, the target and the dependencies
    // started with it all become running at 7000.
    const std::int64_t doneMs = now + PENDING_MS;
    for (const std::size_t i : toStart) {
        Service& s = computer.services[i];
        s.state = win32::SERVICE_START_PENDING;
        s.pendingDoneMs = doneMs;
        s.transitionBegun = true;
    }
    return win32::ERROR_SUCCESS;
}

std::uint32_t SimulatedNetwork::stopService(Computer& computer, std::size_t index)
{
    Service& target = computer.services.at(index);
    settle(target, m_clock.monotonicMs());
    switch (target.state) {
    case win32::SERVICE_STOPPED:
        return win32::ERROR_SERVICE_NOT_ACTIVE;
    case win32::SERVICE_RUNNING:
    case win32::SERVICE_PAUSED:
        break;
    // Pending services accept no stop until their transition has completed.
    default:
        return win32::ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
    }
    // Each dependent is settled before its state is judged, so one whose stop has just become due
    // no longer blocks. One that is still stop-pending does, which means a caller has to wait
    // between stopping dependents and stopping this service.
    for (std::size_t d : dependents(computer, index)) {
        if (service(computer, d).state != win32::SERVICE_STOPPED)
            return win32::ERROR_DEPENDENT_SERVICES_RUNNING;
    }
    target.state = win32::SERVICE_STOP_PENDING;
    target.pendingDoneMs = m_clock.monotonicMs() + PENDING_MS;
    target.transitionBegun = true;
    return win32::ERROR_SUCCESS;
}

std::vector<std::size_t> SimulatedNetwork::dependents(const Computer& computer, std::size_t index) const
{
    // The services that reach the target through their dependencies, in index order.
    std::vector<std::size_t> reaching;
    std::unordered_set<std::size_t> inReach;
    for (std::vector<std::size_t> open{index}; !open.empty();) {
        const std::size_t s = open.back();
        open.pop_back();
        for (const std::size_t up : computer.services[s].dependents) {
            // Leaving out the target keeps it from being listed as its own dependent in a cycle,
            // and the set admits a service once even when several links lead to it.
            if (up != index && inReach.insert(up).second) {
                reaching.push_back(up);
                open.push_back(up);
            }
        }
    }
    std::sort(reaching.begin(), reaching.end());

    // The longest chain of dependencies from each of them down to the target, by a depth-first walk in index
    // order that sees a service already on its path as reaching nothing. Services outside the reach have no
    // chain to the target and are not walked.
    constexpr int OnPath = -1;
    std::unordered_map<std::size_t, int> depth;
    // One level of the depth-first walk, kept on an explicit stack so that long chains do not
    // deepen the call stack.
    struct Step {
        std::size_t service;
        std::size_t next; // the next of its dependencies to look at
        int best;
    };
    std::vector<Step> path;
    for (const std::size_t first : reaching) {
        if (depth.count(first))
            continue;
        depth[first] = OnPath;
        path.push_back({first, 0, 0});
        while (!path.empty()) {
            Step& step = path.back();
            const std::vector<std::size_t>& deps = computer.services[step.service].dependencies;
            if (step.next < deps.size()) {
                // next is advanced before a push, because the push may move the vector's elements
                // and leave step dangling. When this level is on top again, it goes on with the
                // following dependency.
                const std::size_t dep = deps[step.next++];
                if (dep == index) {
                    step.best = std::max(step.best, 1);
                } else if (inReach.count(dep)) {
                    if (const auto known = depth.find(dep); known != depth.end()) {
                        if (known->second > 0)
                            step.best = std::max(step.best, known->second + 1);
                    } else {
                        depth[dep] = OnPath;
                        path.push_back({dep, 0, 0});
                    }
                }
                continue;
            }
            // Copied, since pop_back ends the life of the element step refers to.
            const Step done = step;
            path.pop_back();
            depth[done.service] = done.best;
            // Hands the finished length up one level. If B depends on A and A on the target, A
            // finishes with 1 and B gets 2, even if B also names the target directly.
            if (!path.empty() && done.best > 0)
                path.back().best = std::max(path.back().best, done.best + 1);
        }
    }

    std::vector<std::pair<int, std::size_t>> found; // depth, index
    found.reserve(reaching.size());
    for (const std::size_t s : reaching) {
        if (const int d = depth[s]; d > 0)
            found.emplace_back(d, s);
    }
    // Greater depth sorts first, so in that example B precedes A; equal depths are ordered by key
    // name.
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
    // A computer the network does not know counts as having no session.
    const Computer* c = findComputer(nameOrAddress);
    return c && c->session;
}

} // namespace wl::platform
