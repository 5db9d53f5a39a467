#pragma once

// Dotted IPv4 texts: four decimal parts of 0 to 255, nothing else.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wl::platform {

class Ipv4Text final {
public:
    using Bytes = std::array<std::uint8_t, 4>;

    static std::optional<Bytes> parse(std::string_view text);
    // The address as inet_addr gives it: the bytes in network order in memory.
    static std::uint32_t toNetworkOrder(const Bytes& bytes);
};

} // namespace wl::platform
