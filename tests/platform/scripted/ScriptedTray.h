#pragma once

// A tray icon that only records: every Shell_NotifyIconA call, whether the icon shows, and send() to deliver
// a mouse notification (515 double click, 517 right button up) to the program's callback. setHostAvailable()
// makes the desktop lose or get its tray host; without one NIM_ADD fails, and losing it takes the icon away.

#include "platform/ui/TrayIcon.h"

#include <vector>

namespace wl::platform {

class ScriptedTray final : public ITrayIcon {
public:
    struct Call {
        int message = 0;
        QString tip;
        bool hasIcon = false;
        bool result = false;
    };

    // NIM_ADD of a shown icon or without a tray host, and NIM_MODIFY or NIM_DELETE of an absent one fail and
    // change nothing.
    bool Shell_NotifyIconA(int message, const TrayIconData& data) override;
    bool visible() const override { return m_visible; }
    void setCallback(std::function<void(int code)> callback) override { m_callback = std::move(callback); }
    bool hostAvailable() const override { return m_hostAvailable; }
    void setHostCallback(std::function<void(bool available)> callback) override
    {
        m_hostCallback = std::move(callback);
    }

    // False when the program set no callback.
    bool send(int code);
    // A change tells the program's host callback.
    void setHostAvailable(bool available);
    const std::vector<Call>& calls() const { return m_calls; }
    const QString& tip() const { return m_tip; }

private:
    std::vector<Call> m_calls;
    std::function<void(int)> m_callback;
    std::function<void(bool)> m_hostCallback;
    QString m_tip;
    bool m_visible = false;
    bool m_hostAvailable = true;
};

} // namespace wl::platform
