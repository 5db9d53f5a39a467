// The reply wait on the real event loop and the real timers: it sleeps between events, so one wait that
// runs out after its sixteen one-second ticks costs well under a second of processor time. Nothing here
// asks how much of the processor a busy machine leaves the test within some time.

#include "alerts/mail/MailFixture.h"

#include "alerts/Form7.h"
#include "alerts/SmtpMessage.h"
#include "platform/linux/QtEventPump.h"
#include "platform/linux/QtTimerService.h"
#include "support/ProcessorTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace wl::testing {
namespace {

// The real pump, its passes counted: a wait that sleeps makes a few for each event that comes, one that
// spins makes them by the thousand however little of the processor it gets.
class CountingPump final : public platform::IEventPump {
public:
    void DoEvents() override
    {
        ++m_passes;
        m_real.DoEvents();
    }
    void WaitEvents() override
    {
        ++m_passes;
        m_real.WaitEvents();
    }
    int passes() const { return m_passes; }

private:
    platform::QtEventPump m_real;
    int m_passes = 0;
};

// Counts the timer events that reach the system timer behind one window timer (its child).
class TickCount final : public QObject {
public:
    explicit TickCount(const QObject* windowTimer) : m_windowTimer(windowTimer)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && watched->parent() == m_windowTimer)
            ++m_ticks;
        return false;
    }

private:
    const QObject* m_windowTimer;
    int m_ticks = 0;
};

// A piece of work whose look at the measure afterwards (under Wine a call to its server, which a busy
// machine may keep waiting) takes a small part of the loop.
void compute()
{
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < 1000000; ++i)
        sink = sink * 31 + i;
}

class ReplyWaitCpuTest : public MailFixture {};

TEST_F(ReplyWaitCpuTest, OneTimeOutCostsWellUnderASecondOfProcessorTime)
{
    start();
    QTcpServer silent; // takes the connection and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_FALSE(DefaultInstance<Form7>::isLoaded());

    CountingPump pump;
    platform::QtTimerService timers;
    platform::Platform real = platform::platform();
    real.ui.events = &pump;
    real.ui.timers = &timers;
    platform::PlatformScope scope(real);

    // The measure moves while the process computes (a measure stuck at zero would pass any wait). However
    // long a busy machine makes it, the calibration waits for it; it gives up after an amount of work that
    // takes seconds of the fastest processor, so only a measure that stands still ends it.
    const double busyBefore = processorSeconds();
    for (int piece = 0; piece < 5000 && processorSeconds() - busyBefore < 0.2; ++piece)
        compute();
    ASSERT_GE(processorSeconds() - busyBefore, 0.2) << "the measure stood still while the process computed";

    Form7& f = Form7::get();
    const TickCount timer1(f.Timer1);
    const int passesBefore = pump.passes();
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processorSeconds();
    const bool sent = f.SendTestMail("127.0.0.1", QString::number(silent.serverPort()), "Wardline",
                                     "ops@wardline.test", "", "admin@example.org", "subject", "body");
    const double cpuSeconds = processorSeconds() - cpuBefore;
    const qint64 wallMs = wall.elapsed();
    const int passes = pump.passes() - passesBefore;
    const int ticks = timer1.ticks();
    DefaultInstance<Form7>::destroy();

    EXPECT_FALSE(sent);
    EXPECT_EQ(newLogLines(), QStringList{SmtpMessage::TimeOut});
    // A late tick (a busy machine) makes the wait longer, never shorter.
    EXPECT_EQ(ticks, 16) << "the wait runs out at its sixteenth tick";
    EXPECT_GE(wallMs, 15500) << "sixteen ticks of one second";
    EXPECT_LT(passes, 20 * ticks) << "the wait must sleep between events, not spin";
    EXPECT_LT(cpuSeconds, 1.0) << "the wait must sleep, not spin";
    RecordProperty("cpu_ms", static_cast<int>(cpuSeconds * 1000));
    RecordProperty("wall_ms", static_cast<int>(wallMs));
    RecordProperty("passes", passes);
}

} // namespace
} // namespace wl::testing
