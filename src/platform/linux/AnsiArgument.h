#pragma once

// A text that an ANSI call takes, as the Qt text the real parts work with: ANSI bytes to characters, so that
// a path reaches the file system in its own file-name encoding. The text ends at its first NUL, as the
// call's text does.

#include "platform/AnsiCodePage.h"

#include <QString>
#include <string>
#include <string_view>

namespace wl::platform {

inline QString fromAnsiArgument(const std::string& text)
{
    return QString::fromStdU16String(ansi::toUtf16(std::string_view(text.c_str())));
}

} // namespace wl::platform
