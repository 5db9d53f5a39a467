#include "platform/linux/LinuxSingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace wl::platform {

namespace {
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
constexpr int ConnectWaitMs = 1000;

QByteArray userIdentity()
{
#ifdef _WIN32
    return qEnvironmentVariable("USERDOMAIN").toUtf8() + '\\' + qEnvironmentVariable("USERNAME").toUtf8();
#else
    return QByteArray::number(static_cast<qulonglong>(::getuid()));
#endif
}
} // namespace

LinuxSingleInstance::LinuxSingleInstance(QString key) : m_key(std::move(key)) {}

LinuxSingleInstance::~LinuxSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString LinuxSingleInstance::defaultKey()
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    const QByteArray identity = folder.toUtf8() + '\n' + userIdentity();
    return QStringLiteral("wardline-") +
           QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(24));
}

QString LinuxSingleInstance::path(const char* suffix) const
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + m_key + QLatin1String(suffix);
}

bool LinuxSingleInstance::PrevInstance()
{
    if (!m_previous)
        m_previous = !claim();
    return *m_previous;
}

// Takes the lock and opens the socket; false only when another copy holds the lock.
bool LinuxSingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(path(".lock"));
    // A lock is stale only when its owner is gone, however long that owner has been running.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const bool taken = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        // A lock that cannot be made at all does not keep the program from running.
        return !taken;
    }
    const QString socketPath = path(".socket");
    QLocalServer::removeServer(socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* connection = m_server->nextPendingConnection())
            serve(connection);
    });
    m_server->listen(socketPath);
    return true;
}

void LinuxSingleInstance::serve(QLocalSocket* connection)
{
    auto received = std::make_shared<QByteArray>();
    auto read = [this, connection, received] {
        received->append(connection->readAll());
        if (received->size() < ActivateRequest.size() && connection->state() == QLocalSocket::ConnectedState)
            return;
        const bool activate = received->startsWith(ActivateRequest);
        received->clear();
        QObject::disconnect(connection, nullptr, nullptr, nullptr);
        connection->abort();
        connection->deleteLater();
        if (activate && m_handler)
            m_handler();
    };
    QObject::connect(connection, &QLocalSocket::readyRead, m_server.get(), read);
    QObject::connect(connection, &QLocalSocket::disconnected, m_server.get(), read);
    if (connection->bytesAvailable() > 0)
        read();
}

void LinuxSingleInstance::ActivatePrevInstance()
{
    if (!PrevInstance())
        return;
    QLocalSocket socket;
    socket.connectToServer(path(".socket"));
    if (!socket.waitForConnected(ConnectWaitMs))
        return;
    socket.write(ActivateRequest);
    socket.waitForBytesWritten(ConnectWaitMs);
    socket.disconnectFromServer();
}

void LinuxSingleInstance::setActivationHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

} // namespace wl::platform
