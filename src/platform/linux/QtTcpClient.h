#pragma once

// The TCP connection control on a QTcpSocket, and the factory that makes one per window.

#include "platform/ui/TcpClient.h"

#include <QTcpSocket>

namespace wl::platform {

class QtTcpClient final : public ITcpClient {
public:
    QtTcpClient();
    ~QtTcpClient() override;
    QtTcpClient(const QtTcpClient&) = delete;
    QtTcpClient& operator=(const QtTcpClient&) = delete;

    int State() const override;
    int setLocalPort(int port) override;
    int setProtocol(int protocol) override;
    int setRemoteHost(const QString& host) override;
    int setRemotePort(int port) override;
    int Connect() override;
    int SendData(const QByteArray& data) override;
    QByteArray GetData() override;
    void Close() override;
    void setDataArrival(std::function<void(qint64 bytesTotal)> handler) override;

private:
    QTcpSocket m_socket;
    std::function<void(qint64)> m_dataArrival;
    QString m_remoteHost;
    int m_remotePort = 0;
    int m_localPort = 0;
    int m_protocol = sck::TCPProtocol;
    bool m_failed = false;     // a connection attempt failed: Error until Close
    bool m_peerClosed = false; // the peer ended the connection: Closing until Close
};

class QtTcpClientFactory final : public ITcpClientFactory {
public:
    std::unique_ptr<ITcpClient> create() override { return std::make_unique<QtTcpClient>(); }
};

} // namespace wl::platform
