#pragma once

// Waiting for a condition on the event loop, up to the wait bound.

#include "support/WaitBound.h"

#include <functional>

namespace wl::testing {

// Lets events run, sleeping while none is pending, until done() holds; false when the bound ran out first.
bool waitUntil(const std::function<bool()>& done, int boundMs = WaitBoundMs);

} // namespace wl::testing
