#include "platform/linux/LinuxSingleInstance.h"

#include "platform/Win32Types.h"
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <cstdio>

namespace wl::platform {
namespace {

using testing::waitUntil;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets XDG_RUNTIME_DIR for its lifetime.
class RuntimeFolder final {
public:
    explicit RuntimeFolder(const QString& dir) : m_old(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_old); }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    QByteArray m_old;
};

TEST(LinuxSingleInstance, SecondCopyOnTheFolderFindsTheFirstAndBringsItToTheFront)
{
    QTemporaryDir top;
    QTemporaryDir data(top.path() + QString::fromUtf8("/Überwachung €-XXXXXX")); // a folder with non-ASCII letters
    ASSERT_TRUE(data.isValid());
    LinuxSingleInstance first(data.path());
    int activations = 0;
    first.setActivationHandler([&activations] { ++activations; });
    EXPECT_FALSE(first.PrevInstance());
    EXPECT_FALSE(first.PrevInstance()); // asking again keeps the claim
    EXPECT_EQ(first.ClaimError(), win32::ERROR_SUCCESS);
    EXPECT_EQ(first.lockPath(), data.path() + "/.wardline.lock");
    const QByteArray lock = bytesOf(first.lockPath());

    LinuxSingleInstance second(data.path());
    EXPECT_TRUE(second.PrevInstance());
    EXPECT_EQ(second.ClaimError(), win32::ERROR_SUCCESS);
    second.ActivatePrevInstance();
    EXPECT_EQ(activations, 0); // it runs from the first copy's event loop, not inside the request
    EXPECT_TRUE(waitUntil([&activations] { return activations == 1; }));
    // The second copy leaves the data folder as it was.
    EXPECT_EQ(bytesOf(first.lockPath()), lock);
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".wardline.lock"});

    // A copy on another data folder runs by itself.
    QTemporaryDir other;
    LinuxSingleInstance elsewhere(other.path());
    EXPECT_FALSE(elsewhere.PrevInstance());
}

// The lock is the folder's: a lock file deleted, or replaced by a rename as a sync or restore tool does, keeps no
// second copy from being refused, and the second copy still brings the first to the front.
TEST(LinuxSingleInstance, LockHoldsWhateverBecomesOfTheLockFile)
{
    for (const bool renamed : {false, true}) {
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        LinuxSingleInstance first(data.path());
        int activations = 0;
        first.setActivationHandler([&activations] { ++activations; });
        ASSERT_FALSE(first.PrevInstance());
        const QString lock = first.lockPath();
        if (renamed) {
            QFile replacement(data.path() + "/.wardline.lock.restored");
            ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
            replacement.write("stale\n");
            replacement.close();
            ASSERT_EQ(::rename(QFile::encodeName(replacement.fileName()).constData(), QFile::encodeName(lock).constData()),
                      0);
        } else {
            ASSERT_TRUE(QFile::remove(lock));
        }

        LinuxSingleInstance second(data.path());
        EXPECT_TRUE(second.PrevInstance()) << (renamed ? "renamed" : "deleted");
        second.ActivatePrevInstance();
        EXPECT_TRUE(waitUntil([&activations] { return activations == 1; })) << (renamed ? "renamed" : "deleted");
        // The second copy makes nothing in the folder.
        EXPECT_EQ(QFile::exists(lock), renamed);
        // Nor does a third, by another process.
        QProcess third;
        third.start("flock", {"--nonblock", "--conflict-exit-code", "3", data.path(), "true"});
        ASSERT_TRUE(third.waitForFinished(WaitBoundMs));
        EXPECT_EQ(third.exitCode(), 3) << "the folder itself is locked";
    }
}

// Copies started from another session (cron, ssh) have another runtime folder, or none they can write: the
// lock in the data folder still keeps them off, and the first copy is still found.
TEST(LinuxSingleInstance, RuntimeFolderOfTheCopiesDoesNotMatter)
{
    QTemporaryDir data;
    QTemporaryDir runtimeA;
    QTemporaryDir runtimeB;
    ASSERT_TRUE(QFile::setPermissions(runtimeA.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(runtimeB.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    std::optional<LinuxSingleInstance> first;
    int activations = 0;
    {
        RuntimeFolder env(runtimeA.path());
        first.emplace(data.path());
        first->setActivationHandler([&activations] { ++activations; });
        ASSERT_FALSE(first->PrevInstance());
    }
    {
        RuntimeFolder env(runtimeB.path());
        LinuxSingleInstance second(data.path());
        EXPECT_TRUE(second.PrevInstance());
        second.ActivatePrevInstance();
        EXPECT_TRUE(waitUntil([&activations] { return activations == 1; }));
    }
    {
        RuntimeFolder env(data.path() + "/no such folder");
        LinuxSingleInstance third(data.path());
        EXPECT_TRUE(third.PrevInstance());
    }
}

TEST(LinuxSingleInstance, LockGoesWithTheProcessThatHoldsIt)
{
    QTemporaryDir data;
    {
        LinuxSingleInstance first(data.path());
        ASSERT_FALSE(first.PrevInstance());
    }
    {
        LinuxSingleInstance next(data.path());
        EXPECT_FALSE(next.PrevInstance());
        // The first copy itself asks nobody.
        next.ActivatePrevInstance();
    }

    // Another process holds the lock, then is killed: the lock goes with it, the file stays. Its command
    // (which does not hold the lock) reads until the test closes its input, however long the test takes.
    const QString lock = data.path() + "/.wardline.lock";
    QProcess holder;
    holder.start("flock", {"--close", lock, "cat"});
    ASSERT_TRUE(holder.waitForStarted(WaitBoundMs));
    QDeadlineTimer deadline(WaitBoundMs);
    bool held = false;
    while (!held && !deadline.hasExpired()) {
        LinuxSingleInstance probe(data.path());
        held = probe.PrevInstance();
        if (!held)
            QThread::msleep(20);
    }
    EXPECT_TRUE(held);
    holder.kill();
    holder.waitForFinished(WaitBoundMs);
    // The lock is free once the killed holder is gone (its child may take a moment to drop its copy).
    std::optional<LinuxSingleInstance> after;
    QDeadlineTimer freed(WaitBoundMs);
    do {
        after.reset();
        after.emplace(data.path());
    } while (after->PrevInstance() && !freed.hasExpired() && (QThread::msleep(20), true));
    EXPECT_FALSE(after->PrevInstance());
    EXPECT_TRUE(QFile::exists(lock));
}

// A folder where the lock cannot be made: the claim reports why, and the copy must not run.
TEST(LinuxSingleInstance, FolderThatCannotHoldTheLockIsReported)
{
    QTemporaryDir data;
    LinuxSingleInstance missing(data.path() + "/gone");
    EXPECT_FALSE(missing.PrevInstance());
    EXPECT_EQ(missing.ClaimError(), win32::ERROR_PATH_NOT_FOUND);

    QFile plain(data.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    LinuxSingleInstance notAFolder(data.path() + "/plain");
    EXPECT_FALSE(notAFolder.PrevInstance());
    EXPECT_EQ(notAFolder.ClaimError(), win32::ERROR_PATH_NOT_FOUND);

    // A link in the lock file's place is not followed.
    ASSERT_TRUE(QFile::link(data.path() + "/plain", data.path() + "/.wardline.lock"));
    LinuxSingleInstance linked(data.path());
    EXPECT_FALSE(linked.PrevInstance());
    EXPECT_NE(linked.ClaimError(), win32::ERROR_SUCCESS);
}

} // namespace
} // namespace wl::platform
