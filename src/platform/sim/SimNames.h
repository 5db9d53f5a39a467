#pragma once

// Names of computers, services, messenger recipients and profiles compare without regard to letter case
// (ASCII case folding), as on Windows.

#include <string>
#include <string_view>

namespace wl::platform {

class SimNames final {
public:
    static bool equal(std::string_view a, std::string_view b);
    // Case-insensitive ordering (strict weak order).
    static bool less(std::string_view a, std::string_view b);
    static std::string upper(std::string_view text);
    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
};

} // namespace wl::platform
