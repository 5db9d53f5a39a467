#pragma once

// The bound of a test's wait for a condition, in milliseconds. A wait looks for what it waits for; the
// bound only ends a wait for something that never comes, and is far past what a busy machine takes, so that
// no test asks how much of the processor it gets within some time. Standard C++: every suite uses it.

namespace wl {

inline constexpr int WaitBoundMs = 60000;

} // namespace wl
