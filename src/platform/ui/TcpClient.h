#pragma once

// The TCP connection control (the toolkit's Winsock control, TCP client side): properties, Connect,
// SendData, GetData, Close and the data-arrival event. It never blocks: connecting, sending and receiving
// go on while window messages are dispatched, and the data-arrival event comes from there. Calls that the
// control refuses return the toolkit's run-time error number; 0 is success.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace wl::platform {

namespace sck {
// State
inline constexpr int Closed = 0;
inline constexpr int Open = 1;
inline constexpr int Listening = 2;
inline constexpr int ConnectionPending = 3;
inline constexpr int ResolvingHost = 4;
inline constexpr int HostResolved = 5;
inline constexpr int Connecting = 6;
inline constexpr int Connected = 7;
inline constexpr int Closing = 8; // the peer closed the connection
inline constexpr int Error = 9;
// Protocol
inline constexpr int TCPProtocol = 0;
inline constexpr int UDPProtocol = 1;
// Run-time errors
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int BadState = 40006;  // wrong protocol or connection state for the request
inline constexpr int InvalidOp = 40020; // invalid operation at the current state
} // namespace sck

class ITcpClient {
public:
    virtual ~ITcpClient() = default;

    virtual int State() const = 0;
    // 0..65535; 0 lets the system choose.
    virtual int setLocalPort(int port) = 0;
    virtual int setProtocol(int protocol) = 0;
    virtual int setRemoteHost(const QString& host) = 0;
    // 1..65535.
    virtual int setRemotePort(int port) = 0;
    // Starts connecting to RemoteHost:RemotePort; the state tells how it goes. Refused unless closed.
    virtual int Connect() = 0;
    // Queues the bytes for sending. Refused unless connected.
    virtual int SendData(const QByteArray& data) = 0;
    // Everything received and not read yet.
    virtual QByteArray GetData() = 0;
    // Drops the connection at once; the state is Closed afterwards.
    virtual void Close() = 0;
    // Runs when data has arrived, with the number of bytes waiting.
    virtual void setDataArrival(std::function<void(qint64 bytesTotal)> handler) = 0;
};

class ITcpClientFactory {
public:
    virtual ~ITcpClientFactory() = default;
    virtual std::unique_ptr<ITcpClient> create() = 0;
};

} // namespace wl::platform
