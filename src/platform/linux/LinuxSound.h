#pragma once

// PlaySoundA and Beep on Linux: a WAV file looped by a sound effect, a sine tone through the audio output.
// Without an audio output device a sound that exists is accepted silently (the call succeeds, as a sound
// card that plays nothing audible would), and a tone falls back to the desktop's bell; missing files fail
// either way.

#include "platform/Clock.h"
#include "platform/Sound.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAudioSink;
class QBuffer;
class QSoundEffect;

namespace wl::platform {

class LinuxSound final : public ISound {
public:
    // What wakes the sound at the end of a tone: arm() calls due once, ms from now, unless disarmed or armed
    // again first. By default a precise timer of the window thread.
    class EndTimer {
    public:
        virtual ~EndTimer() = default;
        virtual void arm(std::int64_t ms, std::function<void()> due) = 0;
        virtual void disarm() = 0;
    };

    // Tones timed by the given clock and end timer, or by the system's.
    LinuxSound();
    explicit LinuxSound(IClock& clock, std::unique_ptr<EndTimer> endTimer = nullptr);
    ~LinuxSound() override;
    LinuxSound(const LinuxSound&) = delete;
    LinuxSound& operator=(const LinuxSound&) = delete;

    // Missing or unreadable file: error 2 (ERROR_FILE_NOT_FOUND); a file that is not a WAV: error 11
    // (ERROR_BAD_FORMAT). Every start is asynchronous; SND_LOOP repeats until the stop form.
    CallResult PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags) override;
    // Starts the tone and returns at once: the window thread goes on while it sounds. A tone asked for while
    // one sounds waits and starts when that one ends; one asked for while a tone waits is dropped (both
    // succeed). A frequency outside 37 to 32767 Hz fails at once.
    bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    // Drops the waiting tone and silences the one that sounds.
    void CancelBeeps() override;

    // The sound that plays, empty when silent.
    QString playing() const { return m_playing; }
    // Tones started, dropped ones not counted.
    int tonesStarted() const { return m_tonesStarted; }

private:
    struct Tone {
        std::uint32_t frequencyHz;
        std::uint32_t durationMs;
    };
    void stop();
    void stopTone();
    void startTone(const Tone& tone, std::int64_t now);
    void toneEnded();

    std::unique_ptr<IClock> m_systemClock;
    IClock& m_clock;
    std::unique_ptr<EndTimer> m_endTimer;
    std::unique_ptr<QSoundEffect> m_effect;
    QString m_playing;
    std::unique_ptr<QBuffer> m_tone; // the samples the sink reads; outlives the sink
    std::unique_ptr<QAudioSink> m_toneSink;
    // The tone before the one that sounds, playing out what the device still holds of it.
    std::unique_ptr<QBuffer> m_lastTone;
    std::unique_ptr<QAudioSink> m_lastToneSink;
    bool m_sounding = false;
    std::int64_t m_toneEndsMs = 0;
    std::optional<Tone> m_waiting;
    int m_tonesStarted = 0;
};

} // namespace wl::platform
