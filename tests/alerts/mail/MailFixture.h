#pragma once

// The program started in its own folder for the mail tests, with a hook on every DoEvents that can move
// the fake clock (so that reply waits run out in fake seconds) and that ends a wait that gets nowhere. The
// connection control is the real one on loopback, with its reads counted so that a scripted server can
// pace the pieces of its replies.

#include "alerts/AlertsFixture.h"
#include "alerts/mail/ScriptedSmtpServer.h"
#include "common/Globals.h"
#include "support/Waiting.h"

#include "platform/linux/QtTcpClient.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <utility>

namespace wl::testing {

// The real connection control; every read that returns bytes is counted.
class CountingTcpClients final : public platform::ITcpClientFactory {
public:
    std::unique_ptr<platform::ITcpClient> create() override { return std::make_unique<Client>(m_reads); }
    int reads() const { return m_reads; }

private:
    class Client final : public platform::ITcpClient {
    public:
        explicit Client(int& reads) : m_reads(reads) {}
        int State() const override { return m_inner.State(); }
        int setLocalPort(int port) override { return m_inner.setLocalPort(port); }
        int setProtocol(int protocol) override { return m_inner.setProtocol(protocol); }
        int setRemoteHost(const QString& host) override { return m_inner.setRemoteHost(host); }
        int setRemotePort(int port) override { return m_inner.setRemotePort(port); }
        int Connect() override { return m_inner.Connect(); }
        int SendData(const QByteArray& data) override { return m_inner.SendData(data); }
        QByteArray GetData() override
        {
            QByteArray data = m_inner.GetData();
            if (!data.isEmpty())
                ++m_reads;
            return data;
        }
        void Close() override { m_inner.Close(); }
        void setDataArrival(std::function<void(qint64)> handler) override
        {
            m_inner.setDataArrival(std::move(handler));
        }

    private:
        platform::QtTcpClient m_inner;
        int& m_reads;
    };
    int m_reads = 0;
};

class MailFixture : public AlertsFixture {
protected:
    void SetUp() override
    {
        AlertsFixture::SetUp();
        platform::Platform p = platform::platform();
        p.ui.tcp = &m_tcp;
        m_scope.emplace(p);
        m_real.start();
        tp().events().setHook([this](int) { onEvents(); });
    }
    void TearDown() override
    {
        destroyAllDefaultInstances();
        m_scope.reset();
        AlertsFixture::TearDown();
    }

    // The server's pieces go one a client read from now on.
    void pace(ScriptedSmtpServer& server)
    {
        server.pace([this] { return m_tcp.reads(); });
        m_paced.push_back(&server);
    }
    // The server's pieces go one at each DoEvents from now on, before the action of onEachEvent.
    void holdForEventPoints(ScriptedSmtpServer& server)
    {
        server.holdForEventPoints();
        m_paced.push_back(&server);
    }

    // The SMTP transport in memory, as start-up leaves it for an SMTPServer file.
    static void useSmtp(quint16 port, const QString& sender = "ops@wardline.test")
    {
        MailSettings& mail = globals().mail;
        mail.usesmtp = true;
        mail.smtpserver = "127.0.0.1";
        mail.smtpport = port;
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
        for (ScriptedSmtpServer* server : m_paced)
            server->pump();
        if (m_action)
            m_action();
        if (m_step > 0)
            tp().clock().advance(m_step);
        // A wait that neither reads a reply nor sees the fake clock move waits for nothing that comes.
        const std::pair progress{m_tcp.reads(), fakeMs()};
        if (progress != m_progress) {
            m_progress = progress;
            m_real.restart();
        } else if (m_real.elapsed() > WaitBoundMs && !m_stuck) {
            m_stuck = true;
            ADD_FAILURE() << "a wait went on without a reply or a tick for " << WaitBoundMs / 1000 << " s of real time";
            m_step = 1000;
        }
    }

    CountingTcpClients m_tcp;
    std::optional<platform::PlatformScope> m_scope;
    std::vector<ScriptedSmtpServer*> m_paced;
    QElapsedTimer m_real; // since m_progress last changed
    std::pair<int, std::int64_t> m_progress{-1, -1};
    std::int64_t m_step = 0;
    std::function<void()> m_action;
    bool m_stuck = false;
};

} // namespace wl::testing
