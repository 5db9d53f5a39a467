/*
 * Stores shell calls in order and answers them from a queue of results, then from the default. The
 * ANSI and wide entry points both end in record(); wide texts are turned into UTF-8 first, so a
 * test compares one string type.
 */
#include "platform/scripted/RecordingShell.h"

namespace wl::platform {

namespace {

std::string utf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A surrogate pair becomes one code point, and the ++i skips its second half: D83D DE00
        // gives 10000 + F400 + 200 = 1F600 (hex). A surrogate without its partner falls through to
        // the three-byte form.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For example E9 gives the bytes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

int RecordingShell::ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                                  const std::string& directory, int showCommand)
{
    return record({verb, file, parameters, directory, showCommand, false});
}

int RecordingShell::ShellExecuteW(const std::u16string& verb, const std::u16string& file,
                                  const std::u16string& parameters, const std::u16string& directory, int showCommand)
{
    return record({utf8(verb), utf8(file), utf8(parameters), utf8(directory), showCommand, true});
}

// The call is stored before a result is picked, so calls given a failing result are recorded too.
int RecordingShell::record(Call call)
{
    m_calls.push_back(std::move(call));
    if (m_results.empty())
        return m_defaultResult;
    const int result = m_results.front();
    m_results.pop_front();
    return result;
}

} // namespace wl::platform
