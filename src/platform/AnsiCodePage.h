#pragma once

// The ANSI code page of the program's texts: Windows-1252, as on a Western Windows. Each byte is one
// character. The bytes 0x80 to 0x9F hold the code page's own letters and signs ("€", "Š", "œ", the
// typographic quotes ...); its five unused bytes there, like every other byte, stand for the character of
// the same number, so that any bytes read come back out unchanged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wl::platform::ansi {

// What a character the code page cannot hold becomes, as in the ANSI calls of Windows.
inline constexpr char Unmappable = '?';

char16_t toUnicode(unsigned char byte);
// The byte that holds the character; none when the code page has no byte for it.
std::optional<unsigned char> fromUnicode(char32_t character);

std::u16string toUtf16(std::string_view bytes);
// Every character (a surrogate pair is one) that the code page cannot hold becomes Unmappable.
std::string fromUtf16(std::u16string_view text);
// The same into out, which has room for text.size() bytes; the number of bytes written.
std::size_t fromUtf16(std::u16string_view text, char* out);

} // namespace wl::platform::ansi
