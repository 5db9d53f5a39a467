/*
 * Decides whether each tray call would succeed from two flags, icon shown and host present, and
 * changes state only on success. Refused calls are still logged.
 */
#include "platform/scripted/ScriptedTray.h"

namespace wl::platform {

bool ScriptedTray::Shell_NotifyIconA(int message, const TrayIconData& data)
{
    bool result = false;
    switch (message) {
    case tray::NIM_ADD:
        result = !m_visible && m_hostAvailable;
        break;
    case tray::NIM_MODIFY:
    case tray::NIM_DELETE:
        result = m_visible;
        break;
    default:
        break;
    }
    if (result && message != tray::NIM_DELETE)
        m_tip = data.tip;
    if (result)
        m_visible = message != tray::NIM_DELETE;
    m_calls.push_back({message, data.tip, !data.icon.isNull(), result});
    return result;
}

void ScriptedTray::setHostAvailable(bool available)
{
    if (available == m_hostAvailable)
        return;
    m_hostAvailable = available;
    if (!available)
        m_visible = false;
    if (m_hostCallback) {
        // Called through a copy, so a callback that sets a new host callback does not destroy the
        // function while it is running.
        const auto callback = m_hostCallback;
        callback(available);
    }
}

bool ScriptedTray::send(int code)
{
    if (!m_callback)
        return false;
    m_callback(code);
    return true;
}

} // namespace wl::platform
