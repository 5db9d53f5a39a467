#pragma once

// A silent sound device that records every call. PlaySoundA answers from a script (success by default) and
// keeps the looping sound's name; Beep moves the fake clock, when one is given, by the tone's duration.

#include "platform/Sound.h"

#include <deque>
#include <vector>

namespace wl::platform {

class FakeClock;

class RecordingSound final : public ISound {
public:
    struct Play {
        std::optional<std::string> name;
        std::uint32_t flags = 0;
        CallResult result;
    };
    struct Tone {
        std::uint32_t frequencyHz = 0;
        std::uint32_t durationMs = 0;
        std::int64_t startMs = 0; // the fake clock's monotonic time when it began, 0 without a clock
    };

    explicit RecordingSound(FakeClock* clock = nullptr) : m_clock(clock) {}

    CallResult PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags) override;
    bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    // Counted: the recording tones block, so nothing waits.
    void CancelBeeps() override { ++m_cancels; }
    int beepsCancelled() const { return m_cancels; }

    // The outcome of the next PlaySoundA, start or stop (for example {false, 2} or {false, 263}).
    void queuePlayResult(CallResult result) { m_results.push_back(result); }

    const std::vector<Play>& plays() const { return m_plays; }
    const std::vector<Tone>& tones() const { return m_tones; }
    // The sound that loops: set by a successful start, cleared by a successful stop.
    const std::optional<std::string>& playing() const { return m_playing; }

private:
    FakeClock* m_clock;
    std::vector<Play> m_plays;
    std::vector<Tone> m_tones;
    std::deque<CallResult> m_results;
    std::optional<std::string> m_playing;
    int m_cancels = 0;
};

} // namespace wl::platform
