#include "platform/AnsiCodePage.h"

#include <array>
#include <cstdint>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace wl::platform::ansi {

namespace {

constexpr bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code page as tables: for a single-byte one, the character of each byte and the byte of each character.
struct CodePage {
    unsigned number = 1252;
    std::size_t maxBytes = 1;
    std::array<char16_t, 256> characters{};
    std::vector<std::int16_t> bytes = std::vector<std::int16_t>(0x10000, -1); // -1: no byte

    void fillBytes()
    {
        // The lower byte wins where two stand for one character, so that ASCII keeps its own bytes.
        for (int b = 255; b >= 0; --b)
            bytes[characters[static_cast<std::size_t>(b)]] = static_cast<std::int16_t>(b);
    }
};

#ifdef _WIN32

CodePage systemCodePage()
{
    CodePage page;
    page.number = ::GetACP();
    CPINFO info{};
    page.maxBytes = ::GetCPInfo(page.number, &info) && info.MaxCharSize > 0 ? info.MaxCharSize : 2;
    if (page.number == CP_UTF8)
        page.maxBytes = 3; // a UTF-16 unit is at most three bytes: four for a pair of two units
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t character = 0;
        // A byte the code page leaves undefined stands for the character of its number.
        if (page.maxBytes != 1 ||
            ::MultiByteToWideChar(page.number, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1)
            character = static_cast<wchar_t>(b);
        page.characters[static_cast<std::size_t>(b)] = static_cast<char16_t>(character);
    }
    page.fillBytes();
    return page;
}

#else

// Windows-1252 at 0x80 to 0x9F; its unused bytes keep their own number.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

CodePage systemCodePage()
{
    CodePage page;
    for (std::size_t b = 0; b < 256; ++b)
        page.characters[b] = b >= 0x80 && b <= 0x9F ? HighControls[b - 0x80] : static_cast<char16_t>(b);
    page.fillBytes();
    return page;
}

#endif

const CodePage& current()
{
    static const CodePage page = systemCodePage();
    return page;
}

#ifdef _WIN32

// A multi-byte code page through the system's own conversion, without its best-fit look-alikes.
std::u16string multiByteToUtf16(const CodePage& page, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(page.number, 0, bytes.data(), size, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(length > 0 ? length : 0), u'\0');
    if (length > 0)
        ::MultiByteToWideChar(page.number, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

std::size_t utf16ToMultiByte(const CodePage& page, std::u16string_view text, char* out)
{
    if (text.empty())
        return 0;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int room = static_cast<int>(text.size() * page.maxBytes);
    const char unmappable[] = {Unmappable, '\0'};
    int written = 0;
    if (page.number != CP_UTF8)
        written =
            ::WideCharToMultiByte(page.number, WC_NO_BEST_FIT_CHARS, wide, length, out, room, unmappable, nullptr);
    // UTF-8 holds every character; the few code pages that take neither flags nor a default character are
    // converted without them.
    if (written <= 0)
        written = ::WideCharToMultiByte(page.number, 0, wide, length, out, room, nullptr, nullptr);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

#endif

} // namespace

unsigned codePage()
{
    return current().number;
}

bool singleByte()
{
    return current().maxBytes == 1;
}

std::size_t maxBytesPerUnit()
{
    return current().maxBytes;
}

char16_t toUnicode(unsigned char byte)
{
    return current().characters[byte];
}

std::u16string toUtf16(std::string_view bytes)
{
    const CodePage& page = current();
#ifdef _WIN32
    if (page.maxBytes != 1)
        return multiByteToUtf16(page, bytes);
#endif
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += page.characters[static_cast<unsigned char>(byte)];
    return text;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string bytes(text.size() * maxBytesPerUnit(), '\0');
    bytes.resize(fromUtf16(text, bytes.data()));
    return bytes;
}

std::size_t fromUtf16(std::u16string_view text, char* out)
{
    const CodePage& page = current();
#ifdef _WIN32
    if (page.maxBytes != 1)
        return utf16ToMultiByte(page, text, out);
#endif
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) { // every ANSI code page holds ASCII as its own bytes
            out[n++] = static_cast<char>(unit);
            continue;
        }
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            out[n++] = Unmappable;
            ++i;
            continue;
        }
        // A lone surrogate is no character: it has no byte either.
        const std::int16_t byte = isHighSurrogate(unit) || isLowSurrogate(unit) ? -1 : page.bytes[unit];
        out[n++] = byte >= 0 ? static_cast<char>(byte) : Unmappable;
    }
    return n;
}

} // namespace wl::platform::ansi
