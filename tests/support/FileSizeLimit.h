#pragma once

#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace wl::test {

#ifdef _WIN32
// Windows has no limit on the size of the files one process writes: the tests that need one skip there.
inline constexpr bool HasFileSizeLimit = false;
class FileSizeLimit final {
public:
    explicit FileSizeLimit(unsigned long long) {}
};
#else
inline constexpr bool HasFileSizeLimit = true;

// Limits the size of files this process may write, so that a write fails part-way even for root.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#endif

} // namespace wl::test
