#pragma once

// One running copy per data folder: the first copy holds an exclusive lock on the data folder itself, whatever
// the environment of the copies (runtime folder, session, user), and listens on a local socket; a later copy
// finds the lock taken and asks the first, through that socket, to come to the front.
// On POSIX systems the lock is an flock on the folder's own descriptor, which no deletion or replacement of a
// file in the folder takes away, and one on the lock file, which copies that lock only the file see too; both
// go with the process, also when it is killed. The lock file, which stays, holds the socket's path. On Windows
// it is a lock file held open without sharing its deletion, so it can be neither deleted nor replaced while the
// copy runs; a gone owner leaves it stale.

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
    int m_folderLock = -1;                // the locked folder (POSIX)
    int m_lock = -1;                      // the locked file (POSIX)
    std::unique_ptr<QLockFile> m_lockFile; // the lock (Windows)
    std::optional<bool> m_previous;
    std::uint32_t m_error = 0;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_handler;
};

} // namespace wl::platform
