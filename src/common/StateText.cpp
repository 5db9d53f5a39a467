/*
 * Maps a numeric service state to its display text through a fixed table laid out in code order.
 */
#include "common/StateText.h"

#include <array>

namespace wl {

QString StateText(std::uint32_t code)
{
    // Made once: every check takes one.
    static const std::array<QString, 7> words = {
        QString::fromLatin1(statetext::Stopped),        QString::fromLatin1(statetext::BeingStarted),
        QString::fromLatin1(statetext::BeingStopped),   QString::fromLatin1(statetext::Running),
        QString::fromLatin1(statetext::BeingContinued), QString::fromLatin1(statetext::BeingPaused),
        QString::fromLatin1(statetext::Paused),
    };
    // Refuses 0 before code - 1 can wrap round; 7 still reaches words[6], "Paused".
    if (code < 1 || code > words.size())
        return {};
    return words[code - 1];
}

} // namespace wl
