#pragma once

// A shell that opens nothing: it records every call and answers with a scripted result (42, success, by
// default).

#include "platform/Shell.h"

#include <deque>
#include <vector>

namespace wl::platform {

class RecordingShell final : public IShell {
public:
    // The texts of an ANSI call as its bytes; those of a wide call in UTF-8.
    struct Call {
        std::string verb;
        std::string file;
        std::string parameters;
        std::string directory;
        int showCommand = 0;
        bool wide = false;
    };

    int ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCommand) override;
    int ShellExecuteW(const std::u16string& verb, const std::u16string& file, const std::u16string& parameters,
                      const std::u16string& directory, int showCommand) override;

    // The result of the next call; later calls fall back to the default result.
    void queueResult(int result) { m_results.push_back(result); }
    void setDefaultResult(int result) { m_defaultResult = result; }
    const std::vector<Call>& calls() const { return m_calls; }

private:
    int record(Call call);

    std::vector<Call> m_calls;
    std::deque<int> m_results;
    int m_defaultResult = 42;
};

} // namespace wl::platform
