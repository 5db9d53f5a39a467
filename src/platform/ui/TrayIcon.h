#pragma once

// The notification-area icon (Shell_NotifyIconA). Its mouse notifications reach the program as the
// Windows mouse message codes the tray callback decodes. A desktop may have no notification area (no tray
// host), and one may come or go while the program runs.

#include <QIcon>
#include <QString>
#include <functional>

namespace wl::platform {

namespace tray {
inline constexpr int NIM_ADD = 0;
inline constexpr int NIM_MODIFY = 1;
inline constexpr int NIM_DELETE = 2;
inline constexpr int WM_LBUTTONDBLCLK = 515;
inline constexpr int WM_RBUTTONUP = 517;
} // namespace tray

struct TrayIconData {
    int cbSize = 88;
    int uID = 1;
    int uFlags = 7;
    int uCallbackMessage = 0x200;
    QIcon icon;
    QString tip;
};

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    virtual bool Shell_NotifyIconA(int message, const TrayIconData& data) = 0;
    virtual bool visible() const = 0;
    // Receives 515 (double click) and 517 (context request).
    virtual void setCallback(std::function<void(int code)> callback) = 0;
    // Whether the desktop has a notification area now.
    virtual bool hostAvailable() const = 0;
    // Receives the new answer of hostAvailable() each time a tray host comes or goes.
    virtual void setHostCallback(std::function<void(bool available)> callback) = 0;
};

} // namespace wl::platform
