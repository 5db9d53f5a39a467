#pragma once

// A small SMTP server on 127.0.0.1 for the tests, on the test's own thread: it answers while the program
// lets events run. Each command gets the reply scripted for its verb (the usual good reply by default); an
// empty reply leaves the command unanswered. A reply (or the greeting) given in pieces is sent one piece at
// a time when paced: the next piece goes only after the client has read again, so the pieces arrive apart.
// It keeps every command line and the message text as received, and counts the commands that came before
// the reply to the previous one had ended.

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace wl::testing {

class ScriptedSmtpServer final {
public:
    ScriptedSmtpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }
    ~ScriptedSmtpServer()
    {
        for (QTcpSocket* peer : m_peers)
            peer->disconnect();
    }
    ScriptedSmtpServer(const ScriptedSmtpServer&) = delete;
    ScriptedSmtpServer& operator=(const ScriptedSmtpServer&) = delete;

    quint16 port() const { return m_server.serverPort(); }

    // The greeting in pieces (none: no greeting).
    void setGreeting(QByteArrayList pieces) { m_greeting = std::move(pieces); }
    // verb: "HELO", "MAIL", "RCPT", "DATA", "QUIT" or "." for the end of the message.
    void setReply(const QByteArray& verb, const QByteArray& reply) { m_replies[verb] = {reply}; }
    void setReply(const QByteArray& verb, QByteArrayList pieces) { m_replies[verb] = std::move(pieces); }
    // From now on pieces are paced by the client's reads, which the function counts.
    void pace(std::function<int()> clientReads) { m_clientReads = std::move(clientReads); }
    // From now on every piece waits for the next pump(): the exchange moves on by one reply at each point where
    // the client lets events run, however many arrivals one pass over the events delivers (on Windows one
    // pass takes in all that loopback brings meanwhile).
    void holdForEventPoints() { m_held = true; }
    // Sends the next held piece, or the next paced one once the client has read since the last one; the test
    // calls it as events run.
    void pump()
    {
        if (m_pending.empty() || m_peers.empty())
            return;
        if (m_held || (m_clientReads && m_clientReads() != m_readsAtLastPiece))
            writePiece(m_peers.back());
    }

    // Commands that came while the reply before them was still being sent.
    int earlyCommands() const { return m_earlyCommands; }

    int connections() const { return static_cast<int>(m_peers.size()); }
    // The command lines received, each with its CR LF.
    const QByteArrayList& commands() const { return m_commands; }
    // The message lines after DATA up to the closing ".", each with its CR LF, dots as sent.
    const QByteArray& rawMessage() const { return m_rawMessage; }
    // The same with the transparency dots taken off.
    QByteArray message() const
    {
        QByteArray out;
        for (const QByteArray& line : m_rawMessage.split('\n')) {
            if (line.isEmpty())
                continue;
            out += line.startsWith("..") ? line.mid(1) : line;
            out += '\n';
        }
        return out;
    }

private:
    void accept()
    {
        while (QTcpSocket* peer = m_server.nextPendingConnection()) {
            m_peers.push_back(peer);
            // Each piece goes out at once: the fake clock runs faster than the delayed acknowledgement that
            // would hold a second small piece back.
            peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { read(peer); });
            reply(peer, m_greeting);
        }
    }

    void read(QTcpSocket* peer)
    {
        m_buffer += peer->readAll();
        qsizetype end = 0;
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(end + 2);
            m_buffer.remove(0, end + 2);
            if (m_inData) {
                if (line != ".\r\n") {
                    m_rawMessage += line;
                    continue;
                }
                m_inData = false;
                answer(peer, ".", "250 queued\r\n");
                continue;
            }
            m_commands.push_back(line);
            if (!m_pending.empty())
                ++m_earlyCommands;
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "DATA")
                m_inData = answer(peer, verb, "354 go ahead\r\n").startsWith("354");
            else if (verb == "QUIT")
                answer(peer, verb, "221 bye\r\n");
            else
                answer(peer, verb, "250 ok\r\n");
        }
    }

    QByteArray answer(QTcpSocket* peer, const QByteArray& verb, const QByteArray& standard)
    {
        const auto it = m_replies.find(verb);
        const QByteArrayList pieces = it == m_replies.end() ? QByteArrayList{standard} : it->second;
        reply(peer, pieces);
        return pieces.join();
    }

    void reply(QTcpSocket* peer, const QByteArrayList& pieces)
    {
        for (const QByteArray& piece : pieces) {
            if (!piece.isEmpty())
                m_pending.push_back(piece);
        }
        if (m_held)
            return;
        if (m_clientReads) {
            if (!m_pending.empty())
                writePiece(peer);
            return;
        }
        while (!m_pending.empty())
            writePiece(peer);
    }

    void writePiece(QTcpSocket* peer)
    {
        peer->write(m_pending.front());
        peer->flush();
        m_pending.pop_front();
        if (m_clientReads)
            m_readsAtLastPiece = m_clientReads();
    }

    QTcpServer m_server;
    std::vector<QTcpSocket*> m_peers;
    QByteArrayList m_greeting{"220 mail.test ready\r\n"};
    std::map<QByteArray, QByteArrayList> m_replies;
    std::deque<QByteArray> m_pending;
    std::function<int()> m_clientReads;
    int m_readsAtLastPiece = 0;
    bool m_held = false;
    int m_earlyCommands = 0;
    QByteArray m_buffer;
    QByteArrayList m_commands;
    QByteArray m_rawMessage;
    bool m_inData = false;
};

} // namespace wl::testing
