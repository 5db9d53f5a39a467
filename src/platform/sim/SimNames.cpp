/*
 * Compares names byte by byte after folding ASCII letters to upper case; equal and less share that
 * folding and so agree on which names are the same.
 */
#include "platform/sim/SimNames.h"

#include <algorithm>

namespace wl::platform {

bool SimNames::equal(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool SimNames::less(std::string_view a, std::string_view b)
{
    // Compared as unsigned, bytes from 0x80 up sort after ASCII even where char is signed.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
    });
}

std::string SimNames::upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

} // namespace wl::platform
