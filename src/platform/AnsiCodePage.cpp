#include "platform/AnsiCodePage.h"

#include <array>

namespace wl::platform::ansi {

namespace {

// 0x80 to 0x9F; the unused bytes keep their own number.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

char16_t toUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

std::optional<unsigned char> fromUnicode(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::u16string toUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += toUnicode(static_cast<unsigned char>(byte));
    return text;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string bytes(text.size(), '\0');
    bytes.resize(fromUtf16(text, bytes.data()));
    return bytes;
}

std::size_t fromUtf16(std::u16string_view text, char* out)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out[n++] = static_cast<char>(unit);
            continue;
        }
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            out[n++] = Unmappable;
            ++i;
            continue;
        }
        const std::optional<unsigned char> byte = fromUnicode(unit);
        out[n++] = byte ? static_cast<char>(*byte) : Unmappable;
    }
    return n;
}

} // namespace wl::platform::ansi
