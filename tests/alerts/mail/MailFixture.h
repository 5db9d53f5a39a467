#pragma once

// The program started in its own folder for the mail tests, with a hook on every DoEvents that can move
// the fake clock (so that reply waits run out in fake seconds) and that ends a wait stuck in real time.

#include "alerts/AlertsFixture.h"
#include "alerts/mail/ScriptedSmtpServer.h"
#include "common/Globals.h"

#include <QElapsedTimer>
#include <functional>

namespace wl::testing {

class MailFixture : public AlertsFixture {
protected:
    void SetUp() override
    {
        AlertsFixture::SetUp();
        m_real.start();
        tp().events().setHook([this](int) { onEvents(); });
    }

    // The SMTP transport in memory, as start-up leaves it for an SMTPServer file.
    static void useSmtp(quint16 port, const QString& sender = "ops@wardline.test")
    {
        MailSettings& mail = globals().mail;
        mail.usesmtp = true;
        mail.smtpserver = "127.0.0.1";
        mail.smtpport = static_cast<std::int16_t>(port);
        mail.smtpsender = sender;
    }

    // From now on every DoEvents moves the fake clock on by milliseconds (0 stops it).
    void advanceEachEvent(std::int64_t milliseconds) { m_step = milliseconds; }
    // Runs at every DoEvents, before the clock moves.
    void onEachEvent(std::function<void()> action) { m_action = std::move(action); }

    std::int64_t fakeMs() { return tp().clock().monotonicMs(); }

    // The failed check of SRV-FILE01's stopped Dfs service with one action slot.
    void failDfsWith(Form1& main, const QString& slot)
    {
        CheckContext& c = globals().check;
        c.checkserver = "SRV-FILE01";
        c.checkservicekey = "Dfs";
        c.action1 = slot;
        c.action2 = c.action3 = c.action4 = c.action5 = "";
        main.monitorservice("Dfs");
    }

private:
    void onEvents()
    {
        if (m_action)
            m_action();
        if (m_step > 0)
            tp().clock().advance(m_step);
        // Loopback answers within milliseconds: a wait still going after seconds is a fault of its own.
        if (m_real.elapsed() > 20000 && !m_stuck) {
            m_stuck = true;
            ADD_FAILURE() << "a wait went on for 20 s of real time";
            m_step = 1000;
        }
    }

    QElapsedTimer m_real;
    std::int64_t m_step = 0;
    std::function<void()> m_action;
    bool m_stuck = false;
};

} // namespace wl::testing
