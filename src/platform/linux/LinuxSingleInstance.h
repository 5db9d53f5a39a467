#pragma once

// One running copy per program folder and user: the first copy holds a lock file and listens on a local
// socket; a later copy finds the lock taken and asks the first, through the socket, to come to the front.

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
    // Copies made with the same key count as one program.
    explicit LinuxSingleInstance(QString key = defaultKey());
    ~LinuxSingleInstance() override;
    LinuxSingleInstance(const LinuxSingleInstance&) = delete;
    LinuxSingleInstance& operator=(const LinuxSingleInstance&) = delete;

    // A hash of the executable's folder and the user's id, so that separate installs do not collide.
    static QString defaultKey();

    bool PrevInstance() override;
    void ActivatePrevInstance() override;
    // Runs from the event loop when a later copy's request arrives.
    void setActivationHandler(std::function<void()> handler) override;

private:
    bool claim();
    void serve(QLocalSocket* connection);
    QString path(const char* suffix) const;

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_handler;
    std::optional<bool> m_previous;
};

} // namespace wl::platform
