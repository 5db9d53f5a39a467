#pragma once

#include <functional>

namespace wl::app {

// Runs handler once on the window thread when the desktop session ends or, on Linux, the process gets
// SIGTERM, SIGINT or SIGHUP. A second signal ends the process at once, whatever the first request is doing.
void onSessionEnd(std::function<void()> handler);

} // namespace wl::app
