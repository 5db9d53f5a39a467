#pragma once

// The notification-area icon as a QSystemTrayIcon. A double click reaches the callback as 515, a context
// request (right click) as 517; the program pops up its own menu, so the icon carries none.

#include "platform/ui/TrayIcon.h"

#include <memory>

class QSystemTrayIcon;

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

    // The tip as shown: up to its NUL, without the blanks that fill the field.
    static QString shownTip(const QString& tip);

private:
    void apply(const TrayIconData& data);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::function<void(int code)> m_callback;
    bool m_visible = false;
};

} // namespace wl::platform
