#pragma once

// The processor time this process has used, user and system together. std::clock gives it on POSIX
// systems, but the time since the process started on Windows.

namespace wl::testing {

double processorSeconds();

} // namespace wl::testing
