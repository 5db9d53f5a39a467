#include "platform/linux/LinuxSingleInstance.h"

#include "platform/Win32Types.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace wl::platform {

namespace {

const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
constexpr int ConnectWaitMs = 1000;

QString serverNameFor(const QString& folder)
{
    const QByteArray identity = QDir(folder).canonicalPath().toUtf8();
    return QStringLiteral("wardline-") +
           QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(24));
}

#ifndef _WIN32
std::uint32_t win32Error(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return win32::ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return win32::ERROR_ACCESS_DENIED;
    default:
        return win32::ERROR_NOT_SUPPORTED;
    }
}

// Opens the lock file for reading only, making it when it is missing: a lock taken through it needs no
// write access, so a copy also runs on a folder that has become read-only since the file was made.
int openLockFile(const QByteArray& path, int& error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0 || errno != ENOENT) {
            error = errno;
            return fd;
        }
        fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) {
            error = errno;
            return fd;
        }
    }
    error = EEXIST;
    return -1;
}

// The socket of the copy that holds the lock of this folder: in the runtime folder, named after the folder.
QString socketPathFor(const QString& folder)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/") + serverNameFor(folder) + QStringLiteral(".socket");
}
#endif

} // namespace

LinuxSingleInstance::LinuxSingleInstance(QString dataFolder) : m_folder(std::move(dataFolder)) {}

LinuxSingleInstance::~LinuxSingleInstance()
{
    if (m_server)
        m_server->close();
#ifndef _WIN32
    if (m_lock >= 0)
        ::close(m_lock);
    if (m_folderLock >= 0)
        ::close(m_folderLock);
#endif
}

QString LinuxSingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(INSTANCE_LOCK_FILE_NAME));
}

bool LinuxSingleInstance::PrevInstance()
{
    if (!m_previous)
        claim();
    return *m_previous;
}

std::uint32_t LinuxSingleInstance::ClaimError()
{
    PrevInstance();
    return m_error;
}

#ifdef _WIN32
// The lock file is opened without sharing for as long as the process runs; one left by a process that is
// gone is stale and taken over.
void LinuxSingleInstance::claim()
{
    m_previous = false;
    m_lockFile = std::make_unique<QLockFile>(lockPath());
    m_lockFile->setStaleLockTime(0);
    if (!m_lockFile->tryLock(0)) {
        const QLockFile::LockError error = m_lockFile->error();
        m_lockFile.reset();
        if (error == QLockFile::LockFailedError)
            m_previous = true;
        else
            m_error = error == QLockFile::PermissionError ? win32::ERROR_ACCESS_DENIED : win32::ERROR_NOT_SUPPORTED;
        return;
    }
    listen();
}
#else
void LinuxSingleInstance::claim()
{
    m_previous = false;
    // The folder first: a copy running there holds it whatever became of the lock file, which is then neither
    // made nor touched.
    const int folder = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        m_error = win32Error(errno);
        return;
    }
    // A folder that cannot be opened or locked (a network file system that locks no folder): the lock file
    // alone keeps a second copy off.
    if (folder >= 0) {
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            m_folderLock = folder;
        } else {
            const int lockError = errno;
            ::close(folder);
            if (lockError == EWOULDBLOCK) {
                m_previous = true;
                return;
            }
        }
    }
    int error = 0;
    const int fd = openLockFile(QFile::encodeName(lockPath()), error);
    const auto release = [this] {
        if (m_folderLock >= 0)
            ::close(m_folderLock);
        m_folderLock = -1;
    };
    if (fd < 0) {
        m_error = win32Error(error);
        release();
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(fd);
        release();
        if (lockError == EWOULDBLOCK)
            m_previous = true;
        else
            m_error = win32Error(lockError);
        return;
    }
    m_lock = fd;
    listen();
}
#endif

// Opens the activation socket and writes its name into the lock file for later copies. Without either, this
// copy still runs; later copies then only fail to bring it to the front.
void LinuxSingleInstance::listen()
{
#ifdef _WIN32
    const QString socketPath = serverNameFor(m_folder);
#else
    const QString socketPath = socketPathFor(m_folder);
#endif
    QLocalServer::removeServer(socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* connection = m_server->nextPendingConnection())
            serve(connection);
    });
    if (!m_server->listen(socketPath))
        return;
#ifndef _WIN32
    QFile file(lockPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly))
        file.write(QFile::encodeName(socketPath) + '\n');
#endif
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
#ifdef _WIN32
    const QString socketPath = serverNameFor(m_folder);
#else
    // The lock file names the first copy's socket; without it (deleted, or replaced by a file of another
    // content) the socket is looked for where this copy would make its own.
    QString socketPath;
    QFile file(lockPath());
    if (file.open(QIODevice::ReadOnly))
        socketPath = QFile::decodeName(file.readLine(4096).trimmed());
    if (socketPath.isEmpty() || !QFileInfo(socketPath).exists())
        socketPath = socketPathFor(m_folder);
#endif
    QLocalSocket socket;
    socket.connectToServer(socketPath);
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
