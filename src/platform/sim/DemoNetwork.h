#pragma once

// The built-in network, written as SimulatedNetwork.json when the program's folder has none. It shows every
// road of the program: a stopped and a disabled service, dependents that block a stop, a service that stops
// by itself, a server that wants an IPC$ session, one that does not answer and one without a manager.

#include "platform/sim/NetworkDescription.h"

#include <string>

namespace wl::platform {

// localComputer: the machine's host name in upper case; empty gives "WARDSTATION".
NetworkDescription demoNetwork(const std::string& localComputer);

} // namespace wl::platform
