#pragma once

// A service control manager or service handle, closed through the manager interface when it goes out of
// scope or at close(). The null handle is never closed. Declare the manager's handle before its services'
// so that they are closed first.
//
//     ScopedScHandle manager(scm);
//     if (scm.OpenSCManagerA(machine, access, manager.out()) == 0) ...

#include "platform/ServiceControlManager.h"

namespace wl::platform {

class ScopedScHandle final {
public:
    explicit ScopedScHandle(IServiceControlManager& scm) : m_scm(&scm) {}
    ~ScopedScHandle() { close(); }
    ScopedScHandle(const ScopedScHandle&) = delete;
    ScopedScHandle& operator=(const ScopedScHandle&) = delete;

    // For an open call to fill: a handle still held is closed first.
    ScHandle& out()
    {
        close();
        return m_handle;
    }
    ScHandle get() const { return m_handle; }
    bool isOpen() const { return m_handle != 0; }

    void close()
    {
        if (m_handle != 0)
            m_scm->CloseServiceHandle(m_handle);
        m_handle = 0;
    }

private:
    IServiceControlManager* m_scm;
    ScHandle m_handle = 0;
};

} // namespace wl::platform
