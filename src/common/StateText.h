#pragma once

// The words for a service's current state, codes 1 to 7; any other code gives the empty text.

#include <QString>
#include <cstdint>

namespace wl {

namespace statetext {
inline constexpr char Stopped[] = "Stopped";
inline constexpr char BeingStarted[] = "Being Started";
inline constexpr char BeingStopped[] = "In process of being stopped";
inline constexpr char Running[] = "Running";
inline constexpr char BeingContinued[] = "In process of being Continued";
inline constexpr char BeingPaused[] = "In process of being Paused";
inline constexpr char Paused[] = "Paused";
} // namespace statetext

QString StateText(std::uint32_t code);

} // namespace wl
