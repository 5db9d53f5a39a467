#pragma once

// A system under the conformance suite: its system services, the world it offers (which computers and
// services exist for each scenario) and what it can show beyond the interfaces. The suite uses nothing else,
// so that any implementation of the interfaces (the simulated network, a real Win32 build) can be bound to it
// by defining makeConformanceTarget(). The suite asserts only what the Windows calls are documented to do;
// an implementation's own arithmetic (record sizes, pending times) belongs to that implementation's tests.

#include "platform/SystemServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wl::test {

struct ConformanceWorld {
    std::string localComputer;
    std::string server;            // answers, has a manager, needs no session
    std::string serverAddress;     // its dotted address
    std::string sessionServer;     // its manager refuses access until an IPC$ session is open
    std::string allRunningServer;  // every service of it runs
    std::string unreachableServer; // does not answer
    std::string unreachableAddress;
    std::string unknownServer;  // no such computer
    std::string outsideAddress; // answers, but through the platform's own network (loopback)

    // Services of server.
    std::size_t serviceCount = 0;                      // all of them
    std::size_t activeServiceCount = 0;                // those not stopped
    std::string runningService;                        // running, nothing depends on it; stop is pending a while
    std::string stoppedService;                        // stopped, can be started, nothing depends on it
    std::string blockedService;                        // running, with running dependents
    std::vector<std::string> blockedServiceDependents; // all its dependents, in the order they are listed
    std::string selfStoppingService;                   // stopped; once running it stops by itself after selfStopSeconds
    std::uint32_t selfStopSeconds = 0;
    std::string missingService; // no such service

    std::string messengerName;        // a name the messenger service delivers to
    std::string unknownMessengerName; // a name it does not know
    std::string mapiProfile;          // a mail profile that logs on
    std::string unknownMapiProfile;
};

struct ObservedNetMessage {
    std::string recipient;
    std::string text;
    bool operator==(const ObservedNetMessage&) const = default;
};

struct ObservedMail {
    std::string profile;
    std::string subject;
    std::string text;
    std::string recipient;
    bool operator==(const ObservedMail&) const = default;
};

class ConformanceTarget {
public:
    virtual ~ConformanceTarget() = default;

    virtual platform::SystemServices services() = 0;
    virtual const ConformanceWorld& world() const = 0;
    // Handles of the service control manager and ICMP still open; nullopt when the target cannot tell.
    virtual std::optional<std::size_t> openHandleCount() { return std::nullopt; }
    // Lets the given time pass for the target (a fake clock moves; a real system is waited for).
    virtual void advanceMs(std::int64_t ms) = 0;
    // What reached the recipients, when the target can show it.
    virtual std::optional<std::vector<ObservedNetMessage>> sentNetMessages() { return std::nullopt; }
    virtual std::optional<std::vector<ObservedMail>> sentMails() { return std::nullopt; }
    // Why the target cannot run the test "Suite.Name" (as GoogleTest names it); nullopt when it can.
    virtual std::optional<std::string> skipReason(const std::string& test) const { return std::nullopt; }
};

// A fresh target for each test, defined by the binding.
std::unique_ptr<ConformanceTarget> makeConformanceTarget();

} // namespace wl::test
