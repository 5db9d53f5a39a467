#include "platform/linux/LinuxSingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

QString uniqueKey()
{
    return QStringLiteral("wardline-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

bool processEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(LinuxSingleInstance, SecondCopyFindsTheFirstAndBringsItToTheFront)
{
    const QString key = uniqueKey();
    LinuxSingleInstance first(key);
    int activations = 0;
    first.setActivationHandler([&activations] { ++activations; });
    EXPECT_FALSE(first.PrevInstance());
    EXPECT_FALSE(first.PrevInstance()); // asking again keeps the claim

    LinuxSingleInstance second(key);
    EXPECT_TRUE(second.PrevInstance());
    second.ActivatePrevInstance();
    EXPECT_EQ(activations, 0); // it runs from the first copy's event loop, not inside the request
    EXPECT_TRUE(processEventsUntil([&activations] { return activations == 1; }));

    // A copy of another install (another key) runs by itself.
    LinuxSingleInstance other(uniqueKey());
    EXPECT_FALSE(other.PrevInstance());
}

TEST(LinuxSingleInstance, LockGoesWithTheFirstCopy)
{
    const QString key = uniqueKey();
    {
        LinuxSingleInstance first(key);
        ASSERT_FALSE(first.PrevInstance());
    }
    LinuxSingleInstance next(key);
    EXPECT_FALSE(next.PrevInstance());
    // The first copy itself asks nobody.
    next.ActivatePrevInstance();
}

TEST(LinuxSingleInstance, DefaultKeyIsStableAndNamesTheProgram)
{
    EXPECT_EQ(LinuxSingleInstance::defaultKey(), LinuxSingleInstance::defaultKey());
    EXPECT_TRUE(LinuxSingleInstance::defaultKey().startsWith("wardline-"));
}

} // namespace
} // namespace wl::platform
