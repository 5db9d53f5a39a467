#pragma once

// The messenger service of the simulated network: messages to the names it knows are kept in a log.

#include "platform/Messenger.h"
#include "platform/sim/SimulatedNetwork.h"

#include <optional>

namespace wl::platform {

struct SentNetMessage {
    std::string recipient; // UTF-8
    std::string text;      // UTF-8
    bool operator==(const SentNetMessage&) const = default;
};

class SimMessenger final : public IMessenger {
public:
    explicit SimMessenger(SimulatedNetwork& network);

    std::uint32_t NetMessageBufferSend(const std::u16string& serverName, const std::u16string& messageName,
                                       const std::u16string& fromName, const std::vector<std::uint8_t>& buffer,
                                       std::uint32_t bufferLength) override;

    // Every call returns this code instead while it is set; only a forced 0 is logged.
    void setResult(std::optional<std::uint32_t> result) { m_forcedResult = result; }
    const std::vector<SentNetMessage>& sent() const { return m_sent; }

    // The UTF-16LE text in the first bufferLength bytes of the buffer, up to its NUL, as UTF-8.
    static std::string decodeMessage(const std::vector<std::uint8_t>& buffer, std::uint32_t bufferLength);
    static std::string toUtf8(const std::u16string& text);

private:
    SimulatedNetwork& m_network;
    std::optional<std::uint32_t> m_forcedResult;
    std::vector<SentNetMessage> m_sent;
};

} // namespace wl::platform
