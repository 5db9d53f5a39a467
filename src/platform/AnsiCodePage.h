#pragma once

// The ANSI code page of the program's texts, one for the whole program: on Windows the system's active code
// page (GetACP), the one its ANSI calls use; on Linux Windows-1252, as on a Western Windows.
//
// In a single-byte code page each byte is one character, and every byte stands for a character (Windows-1252
// puts its own letters and signs at 0x80 to 0x9F: "€", "Š", "œ", the typographic quotes ...; its five unused
// bytes there, like every other byte, stand for the character of the same number), so any bytes read come back
// out unchanged. A double-byte code page or UTF-8 takes up to maxBytesPerUnit() bytes for a UTF-16 unit.
// A character the code page cannot hold has no byte: it becomes Unmappable, never a look-alike.

#include <cstddef>
#include <string>
#include <string_view>

namespace wl::platform::ansi {

// What a character the code page cannot hold becomes, as in the ANSI calls of Windows.
inline constexpr char Unmappable = '?';

// The code page's number (1252, 1251, 932 ...).
unsigned codePage();
// Each character is one byte.
bool singleByte();
// The most bytes one UTF-16 unit of a text takes: 1 in a single-byte code page.
std::size_t maxBytesPerUnit();

// Single-byte code page only: the character a byte stands for.
char16_t toUnicode(unsigned char byte);

std::u16string toUtf16(std::string_view bytes);
// Every character (a surrogate pair is one) that the code page cannot hold becomes Unmappable.
std::string fromUtf16(std::u16string_view text);
// The same into out, which has room for text.size() * maxBytesPerUnit() bytes; the number of bytes written.
std::size_t fromUtf16(std::u16string_view text, char* out);

} // namespace wl::platform::ansi
