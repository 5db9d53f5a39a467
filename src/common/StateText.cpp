#include "common/StateText.h"

#include <array>

namespace wl {

QString StateText(std::uint32_t code)
{
    static constexpr std::array<const char*, 7> words = {
        statetext::Stopped,        statetext::BeingStarted, statetext::BeingStopped, statetext::Running,
        statetext::BeingContinued, statetext::BeingPaused,  statetext::Paused,
    };
    if (code < 1 || code > words.size())
        return {};
    return QString::fromLatin1(words[code - 1]);
}

} // namespace wl
