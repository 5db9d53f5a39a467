#include "platform/scripted/RecordingShell.h"

namespace wl::platform {

int RecordingShell::ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                                  const std::string& directory, int showCommand)
{
    m_calls.push_back({verb, file, parameters, directory, showCommand});
    if (m_results.empty())
        return m_defaultResult;
    const int result = m_results.front();
    m_results.pop_front();
    return result;
}

} // namespace wl::platform
