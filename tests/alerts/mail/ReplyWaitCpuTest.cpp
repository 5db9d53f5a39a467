// The reply wait on the real event loop and the real timers: it sleeps between events, so one wait that
// runs out after its sixteen one-second ticks costs well under a second of processor time.

#include "alerts/mail/MailFixture.h"

#include "alerts/Form7.h"
#include "alerts/SmtpMessage.h"
#include "platform/linux/QtEventPump.h"
#include "platform/linux/QtTimerService.h"
#include "support/ProcessorTime.h"

#include <QElapsedTimer>

namespace wl::testing {
namespace {

class ReplyWaitCpuTest : public MailFixture {};

TEST_F(ReplyWaitCpuTest, OneTimeOutCostsWellUnderASecondOfProcessorTime)
{
    start();
    QTcpServer silent; // takes the connection and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_FALSE(DefaultInstance<Form7>::isLoaded());

    platform::QtEventPump pump;
    platform::QtTimerService timers;
    platform::Platform real = platform::platform();
    real.ui.events = &pump;
    real.ui.timers = &timers;
    platform::PlatformScope scope(real);

    // The measure moves while the process computes (a measure stuck at zero would pass any wait).
    QElapsedTimer busy;
    busy.start();
    const double busyBefore = processorSeconds();
    while (processorSeconds() - busyBefore < 0.2 && busy.elapsed() < 5000) {
    }
    EXPECT_GE(processorSeconds() - busyBefore, 0.2);

    Form7& f = Form7::get();
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processorSeconds();
    const bool sent = f.SendTestMail("127.0.0.1", QString::number(silent.serverPort()), "Wardline",
                                     "ops@wardline.test", "", "admin@example.org", "subject", "body");
    const double cpuSeconds = processorSeconds() - cpuBefore;
    const qint64 wallMs = wall.elapsed();
    DefaultInstance<Form7>::destroy();

    EXPECT_FALSE(sent);
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::TimeOut});
    EXPECT_GE(wallMs, 15500) << "sixteen ticks of one second";
    EXPECT_LT(wallMs, 18000);
    EXPECT_LT(cpuSeconds, 1.0) << "the wait must sleep, not spin";
    RecordProperty("cpu_ms", static_cast<int>(cpuSeconds * 1000));
}

} // namespace
} // namespace wl::testing
