/*
 * Runs each test against fresh globals whose datapath is a temporary folder, and catches the
 * message boxes raised meanwhile. SetUp resets the globals before setting the path, then installs
 * the recorder; TearDown takes the recorder out first. A fixture overriding either must call the
 * base version.
 */
#pragma once

// A data folder of its own for each test, a message-box recorder installed as the platform, and helpers
// to put and take raw file bytes.

#include "common/Globals.h"
#include "platform/Platform.h"
#include "support/FileSizeLimit.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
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
    std::vector<Box> notices;

    // Answers OK at once, so no prompt waits for a user.
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        boxes.push_back({prompt, style, title});
        return platform::mb::OK;
    }
    void Notice(const QString& prompt, int style, const QString& title) override
    {
        notices.push_back({prompt, style, title});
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

    // A failed ASSERT leaves only this helper; the calling test runs on.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives empty bytes, just as an empty one does.
    QByteArray take(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    RecordingMessageBoxes m_boxes;

private:
    // Declared after m_boxes, whose address the platform was given, so it is destroyed first.
    std::unique_ptr<platform::PlatformScope> m_platform;
};

} // namespace wl::test
