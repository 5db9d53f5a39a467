#pragma once

// PlaySoundA and Beep.

#include <cstdint>
#include <optional>
#include <string>

namespace wl::platform {

struct CallResult {
    bool ok = true;
    std::uint32_t lastError = 0; // meaningful when !ok
};

class ISound {
public:
    virtual ~ISound() = default;
    // name empty (nullopt) with flags 0 stops the sound that plays. SND_ASYNC|SND_NODEFAULT|SND_LOOP loops a file,
    // replacing any sound that plays.
    virtual CallResult PlaySoundA(const std::optional<std::string>& name, std::uint32_t flags) = 0;
    // A tone of durationMs. On the desktop platform (Linux and Windows) it returns at once while the tone
    // sounds; a tone asked for meanwhile waits and sounds right after it, as the blocking call's next tone would,
    // and one asked for while a tone waits is dropped. The recording one moves its fake clock by the duration.
    virtual bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) = 0;
    // The end of the alarm: the tone that waits is dropped and the one that sounds ends now, where the device
    // can end it (the Win32 Beep sounds to its end).
    virtual void CancelBeeps() = 0;
};

} // namespace wl::platform
