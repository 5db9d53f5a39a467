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
    // sounds, and a tone asked for meanwhile is dropped; the recording one moves its fake clock by the duration.
    virtual bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) = 0;
};

} // namespace wl::platform
