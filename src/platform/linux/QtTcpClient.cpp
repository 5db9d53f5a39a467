/*
 * Wraps a QTcpSocket behind numeric states and result codes, where 0 means success. Settings are
 * stored first and used by Connect, which returns before the connection stands; State then tells
 * how it went. A failure or a close by the peer stays visible in two flags until Close clears
 * them, so Close must come before the next Connect.
 */
#include "platform/linux/QtTcpClient.h"

#include <QHostAddress>

namespace wl::platform {

QtTcpClient::QtTcpClient()
{
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
        if (m_dataArrival)
            m_dataArrival(m_socket.bytesAvailable());
    });
    QObject::connect(&m_socket, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        // The peer's orderly close also arrives as a socket error, but must not count as a
        // failure.
        if (error == QAbstractSocket::RemoteHostClosedError)
            m_peerClosed = true;
        else
            m_failed = true;
    });
    QObject::connect(&m_socket, &QAbstractSocket::disconnected, [this] { m_peerClosed = true; });
}

QtTcpClient::~QtTcpClient()
{
    // Cleared first, so that closing the socket cannot call the owner's handler.
    m_dataArrival = nullptr;
    m_socket.abort();
}

int QtTcpClient::State() const
{
    switch (m_socket.state()) {
    case QAbstractSocket::HostLookupState:
        return sck::ResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sck::Connecting;
    case QAbstractSocket::ConnectedState:
        return sck::Connected;
    case QAbstractSocket::ClosingState:
        return sck::Closing;
    default:
        break;
    }
    // Reached when the socket is in none of the states above; a failure outranks a close by the
    // peer.
    if (m_failed)
        return sck::Error;
    if (m_peerClosed)
        return sck::Closing;
    return sck::Closed;
}

int QtTcpClient::setLocalPort(int port)
{
    // 0 is allowed and means that Connect does not bind, leaving the port to the system.
    if (port < 0 || port > 65535)
        return sck::InvalidPropertyValue;
    if (State() != sck::Closed)
        return sck::InvalidOp;
    m_localPort = port;
    return 0;
}

int QtTcpClient::setProtocol(int protocol)
{
    // UDP can be stored, but Connect then returns BadState.
    if (protocol != sck::TCPProtocol && protocol != sck::UDPProtocol)
        return sck::InvalidPropertyValue;
    if (State() != sck::Closed)
        return sck::InvalidOp;
    m_protocol = protocol;
    return 0;
}

// Stored as given; Connect trims it and refuses a blank one.
int QtTcpClient::setRemoteHost(const QString& host)
{
    m_remoteHost = host;
    return 0;
}

int QtTcpClient::setRemotePort(int port)
{
    // 0 can be stored, but Connect requires at least 1.
    if (port < 0 || port > 65535)
        return sck::InvalidPropertyValue;
    m_remotePort = port;
    return 0;
}

int QtTcpClient::Connect()
{
    if (State() != sck::Closed)
        return sck::InvalidOp;
    if (m_protocol != sck::TCPProtocol)
        return sck::BadState;
    if (m_remotePort < 1 || m_remoteHost.trimmed().isEmpty())
        return sck::InvalidPropertyValue;
    m_failed = false;
    m_peerClosed = false;
    if (m_localPort != 0 && !m_socket.bind(QHostAddress::AnyIPv4, static_cast<quint16>(m_localPort)))
        return sck::InvalidOp;
    m_socket.connectToHost(m_remoteHost.trimmed(), static_cast<quint16>(m_remotePort));
    return 0;
}

int QtTcpClient::SendData(const QByteArray& data)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return sck::BadState;
    // Success means the socket has taken all the bytes, not that the peer has received them.
    if (m_socket.write(data) != data.size())
        return sck::BadState;
    return 0;
}

// Takes everything that has arrived, so a second call without new data returns an empty array.
QByteArray QtTcpClient::GetData()
{
    return m_socket.readAll();
}

void QtTcpClient::Close()
{
    // Aborting a live connection emits disconnected, which sets m_peerClosed, so the flags are
    // cleared only afterwards. Unsent data is dropped.
    m_socket.abort();
    m_failed = false;
    m_peerClosed = false;
}

void QtTcpClient::setDataArrival(std::function<void(qint64 bytesTotal)> handler)
{
    m_dataArrival = std::move(handler);
}

} // namespace wl::platform
