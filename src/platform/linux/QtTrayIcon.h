#pragma once

// The notification-area icon as a QSystemTrayIcon. A double click reaches the callback as 515, a context
// request (right click) as 517; the program pops up its own menu, so the icon carries none. An icon shown
// while the desktop has no tray host appears once one comes. The host is looked for once a second.

#include "platform/ui/TrayIcon.h"

#include <memory>

class QSystemTrayIcon;
class QTimer;

namespace wl::platform {

class QtTrayIcon final : public ITrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    QtTrayIcon(const QtTrayIcon&) = delete;
    QtTrayIcon& operator=(const QtTrayIcon&) = delete;

    // NIM_ADD shows the icon (false, and no effect, when it is already there); NIM_MODIFY changes the icon
    // and tip of a shown icon; NIM_DELETE hides it (false when it was not there).
    bool Shell_NotifyIconA(int message, const TrayIconData& data) override;
    bool visible() const override { return m_visible; }
    void setCallback(std::function<void(int code)> callback) override;
    bool hostAvailable() const override;
    void setHostCallback(std::function<void(bool available)> callback) override;

    // The tip as shown: up to its NUL, without the blanks that fill the field.
    static QString shownTip(const QString& tip);

private:
    void apply(const TrayIconData& data);
    void watchHost();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QTimer> m_hostWatch;
    std::function<void(int code)> m_callback;
    std::function<void(bool available)> m_hostCallback;
    bool m_visible = false;
    bool m_hostAvailable = false;
};

} // namespace wl::platform
