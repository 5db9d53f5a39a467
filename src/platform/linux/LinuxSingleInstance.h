#pragma once

// One running copy per data folder: the first copy holds an exclusive lock on a file in the data folder
// itself, whatever the environment of the copies (runtime folder, session, user), and listens on a local
// socket; a later copy finds the lock taken and asks the first, through that socket, to come to the front.
// On POSIX systems the lock is an flock that goes with the process, also when it is killed, and the file,
// which stays, holds the socket's path; on Windows it is a lock file that a gone owner leaves stale.

#include "platform/SystemInfo.h"

#include <QString>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace wl::platform {

class LinuxSingleInstance final : public ISingleInstance {
public:
    explicit LinuxSingleInstance(QString dataFolder);
    ~LinuxSingleInstance() override;
    LinuxSingleInstance(const LinuxSingleInstance&) = delete;
    LinuxSingleInstance& operator=(const LinuxSingleInstance&) = delete;

    bool PrevInstance() override;
    std::uint32_t ClaimError() override;
    void ActivatePrevInstance() override;
    // Runs from the event loop when a later copy's request arrives.
    void setActivationHandler(std::function<void()> handler) override;

    QString lockPath() const;

private:
    void claim();
    void listen();
    void serve(QLocalSocket* connection);

    QString m_folder;
    int m_lock = -1;                      // the locked file (POSIX)
    std::unique_ptr<QLockFile> m_lockFile; // the lock (Windows)
    std::optional<bool> m_previous;
    std::uint32_t m_error = 0;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_handler;
};

} // namespace wl::platform
