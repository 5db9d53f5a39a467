#pragma once

#include <functional>

namespace wl::app {

// Runs handler once on the window thread when the desktop session ends or the process gets SIGTERM or
// SIGINT.
void onSessionEnd(std::function<void()> handler);

} // namespace wl::app
