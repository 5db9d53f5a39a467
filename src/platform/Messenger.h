#pragma once

// The messenger service (netapi32 NetMessageBufferSend).

#include <cstdint>
#include <string>
#include <vector>

namespace wl::platform {

class IMessenger {
public:
    virtual ~IMessenger() = default;
    // serverName empty: the local computer sends. messageName: the recipient, UTF-16 without its NUL.
    // buffer: the message bytes (UTF-16LE with its NUL); bufferLength: the byte count the caller passes.
    // Returns NERR_Success (0) or the error code.
    virtual std::uint32_t NetMessageBufferSend(const std::u16string& serverName, const std::u16string& messageName,
                                               const std::u16string& fromName, const std::vector<std::uint8_t>& buffer,
                                               std::uint32_t bufferLength) = 0;
};

} // namespace wl::platform
