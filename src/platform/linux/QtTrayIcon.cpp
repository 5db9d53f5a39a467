/*
 * Shows one tray icon through a QSystemTrayIcon and answers add, modify and delete messages, with
 * m_visible deciding which of them may succeed. Clicks go out through one callback and the coming
 * or going of the tray host through another. The host is polled: a timer runs while a host
 * callback is set, and a poll that differs from m_hostAvailable is reported.
 */
#include "platform/linux/QtTrayIcon.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace wl::platform {

namespace {
constexpr int kHostWatchMs = 1000;
}

QtTrayIcon::QtTrayIcon()
    : m_icon(std::make_unique<QSystemTrayIcon>()), m_hostWatch(std::make_unique<QTimer>()),
      m_hostAvailable(QSystemTrayIcon::isSystemTrayAvailable())
{
    m_hostWatch->setInterval(kHostWatchMs);
    QObject::connect(m_hostWatch.get(), &QTimer::timeout, m_hostWatch.get(), [this] { watchHost(); });
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!m_callback)
                             return;
                         if (reason == QSystemTrayIcon::DoubleClick)
                             m_callback(tray::WM_LBUTTONDBLCLK);
                         else if (reason == QSystemTrayIcon::Context)
                             m_callback(tray::WM_RBUTTONUP);
                     });
}

QtTrayIcon::~QtTrayIcon() = default;

// Without a NUL indexOf gives -1, and left(-1) keeps the whole text. Blanks are cut after the NUL
// is handled, so "Mail  " followed by a NUL and old text becomes "Mail".
QString QtTrayIcon::shownTip(const QString& tip)
{
    QString shown = tip.left(tip.indexOf(QChar(u'\0')));
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    return shown;
}

void QtTrayIcon::apply(const TrayIconData& data)
{
    m_icon->setIcon(data.icon);
    m_icon->setToolTip(shownTip(data.tip));
}

bool QtTrayIcon::Shell_NotifyIconA(int message, const TrayIconData& data)
{
    switch (message) {
    case tray::NIM_ADD:
        if (m_visible)
            return false;
        apply(data);
        m_icon->show();
        m_visible = true;
        return true;
    case tray::NIM_MODIFY:
        if (!m_visible)
            return false;
        apply(data);
        return true;
    case tray::NIM_DELETE:
        if (!m_visible)
            return false;
        m_icon->hide();
        m_visible = false;
        return true;
    default:
        return false;
    }
}

void QtTrayIcon::setCallback(std::function<void(int code)> callback)
{
    m_callback = std::move(callback);
}

bool QtTrayIcon::hostAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::setHostCallback(std::function<void(bool available)> callback)
{
    m_hostCallback = std::move(callback);
    // The baseline is taken anew here, so the callback hears of later changes and not of the
    // present state.
    m_hostAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    if (m_hostCallback)
        m_hostWatch->start();
    else
        m_hostWatch->stop();
}

void QtTrayIcon::watchHost()
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available == m_hostAvailable)
        return;
    // The new state is stored before the call, so a callback that lets events run is not told of
    // the same change twice.
    m_hostAvailable = available;
    if (m_hostCallback) {
        // The callback may replace itself.
        const auto callback = m_hostCallback;
        callback(available);
    }
}

} // namespace wl::platform
