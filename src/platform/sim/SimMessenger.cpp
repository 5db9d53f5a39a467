/*
 * Decides the result of a network message and logs the message if that result is success. Names
 * and texts come in as UTF-16 and are logged as UTF-8: toUtf8 joins surrogate pairs and appendUtf8
 * writes the bytes of each code point.
 */
#include "platform/sim/SimMessenger.h"

#include "platform/AnsiCodePage.h"
#include "platform/Win32Types.h"

#include <algorithm>

namespace wl::platform {

namespace {

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
// Surrogates are not rejected here, so the caller has to deal with them.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

SimMessenger::SimMessenger(SimulatedNetwork& network) : m_network(network) {}

std::string SimMessenger::toUtf8(const std::u16string& text)
{
    constexpr char32_t replacement = 0xFFFD;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second unit is then
            // skipped.
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string SimMessenger::decodeMessage(const std::vector<std::uint8_t>& buffer, std::uint32_t bufferLength)
{
    // The stated length may exceed the buffer, so the smaller one counts. An odd last byte is
    // dropped: 5 bytes give two units.
    const std::size_t bytes = std::min<std::size_t>(bufferLength, buffer.size());
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        const auto unit = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    return toUtf8(text);
}

std::uint32_t SimMessenger::NetMessageBufferSend(const std::u16string& serverName, const std::u16string& messageName,
                                                 const std::u16string& fromName,
                                                 const std::vector<std::uint8_t>& buffer, std::uint32_t bufferLength)
{
    // Without a NUL, find returns npos and substr keeps the whole name.
    const std::u16string name = messageName.substr(0, messageName.find(u'\0'));
    const std::string recipient = toUtf8(name);
    std::uint32_t result = win32::ERROR_SUCCESS;
    // The forced result comes before the checks on the name, so a forced 0 logs a message even to
    // an unknown or empty name.
    if (m_forcedResult)
        result = *m_forcedResult;
    else if (recipient.empty())
        result = win32::ERROR_INVALID_NAME;
    else if (!m_network.isMessengerName(ansi::fromUtf16(name))) // the network holds its names as ANSI
        result = win32::NERR_NameNotFound;
    if (result == win32::ERROR_SUCCESS)
        m_sent.push_back({recipient, decodeMessage(buffer, bufferLength)});
    return result;
}

} // namespace wl::platform
