#pragma once

// A data folder of its own for each test, a message-box recorder installed as the platform, and helpers
// to put and take raw file bytes.

#include "common/Globals.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <vector>

namespace wl::test {

class RecordingMessageBoxes final : public platform::IMessageBoxes {
public:
    struct Box {
        QString prompt;
        int style;
        QString title;
    };
    std::vector<Box> boxes;

    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        boxes.push_back({prompt, style, title});
        return platform::mb::OK;
    }
};

class FileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        resetGlobals();
        globals().console.datapath = m_dir.path();
        platform::Platform p;
        p.ui.msg = &m_boxes;
        m_platform = std::make_unique<platform::PlatformScope>(p);
    }
    void TearDown() override
    {
        m_platform.reset();
        resetGlobals();
    }

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + u'/' + name; }

    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray take(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    RecordingMessageBoxes m_boxes;

private:
    std::unique_ptr<platform::PlatformScope> m_platform;
};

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
