/*
 * Logs sounds and tones instead of playing them; a tone's length passes on the fake clock, so code
 * under test sees the time go by.
 */
#include "platform/scripted/RecordingSound.h"

#include "platform/scripted/FakeClock.h"

namespace wl::platform {

CallResult RecordingSound::PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags)
{
    CallResult result;
    if (!m_results.empty()) {
        result = m_results.front();
        m_results.pop_front();
    }
    m_plays.push_back({name, flags, result});
    // A failed call leaves the playing sound as it was. c_str() cuts the name at its first NUL.
    if (result.ok)
        m_playing = name ? std::optional<std::string>(name->c_str()) : std::nullopt;
    return result;
}

bool RecordingSound::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs)
{
    m_tones.push_back({frequencyHz, durationMs, m_clock ? m_clock->monotonicMs() : 0});
    if (m_clock)
        m_clock->advance(durationMs);
    return true;
}

} // namespace wl::platform
