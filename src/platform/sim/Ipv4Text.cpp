/*
 * Reads a dotted address strictly from left to right, one decimal part at a time, and repacks the
 * four bytes as a 32-bit number.
 */
#include "platform/sim/Ipv4Text.h"

#include <cstring>

namespace wl::platform {

std::optional<Ipv4Text::Bytes> Ipv4Text::parse(std::string_view text)
{
    Bytes bytes{};
    std::size_t pos = 0;
    for (std::size_t part = 0; part < bytes.size(); ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        // Stopping at four digits keeps value far from overflow and still exposes a part that is
        // too long: "0255" is refused for its length, while "010" is read as decimal 10.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return std::nullopt;
        bytes[part] = static_cast<std::uint8_t>(value);
    }
    if (pos != text.size())
        return std::nullopt;
    return bytes;
}

std::uint32_t Ipv4Text::toNetworkOrder(const Bytes& bytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

} // namespace wl::platform
