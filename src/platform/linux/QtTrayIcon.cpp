#include "platform/linux/QtTrayIcon.h"

#include <QSystemTrayIcon>

namespace wl::platform {

QtTrayIcon::QtTrayIcon() : m_icon(std::make_unique<QSystemTrayIcon>())
{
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

} // namespace wl::platform
