#pragma once

// A small SMTP server on 127.0.0.1 for the tests, on the test's own thread: it answers while the program
// lets events run. Each command gets the reply scripted for its verb (the usual good reply by default); an
// empty reply leaves the command unanswered. It keeps every command line and the message text as received,
// with the transparency dots taken off.

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <vector>

namespace wl::testing {

class ScriptedSmtpServer final {
public:
    ScriptedSmtpServer()
    {
        listenOnShortPort(m_server);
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

    // The program keeps its SMTP port in 16 bits with a sign, so the tests need a port below 32768, where
    // the system hands out none of its own: a free one from a random start.
    static bool listenOnShortPort(QTcpServer& server)
    {
        const quint16 base = static_cast<quint16>(20000 + QRandomGenerator::global()->bounded(12000));
        for (quint16 i = 0; i < 700; ++i) {
            if (server.listen(QHostAddress::LocalHost, static_cast<quint16>(20000 + (base - 20000 + i * 17) % 12700)))
                return true;
        }
        return false;
    }

    // The greeting, sent at once in pieces; by default the first piece only, the rest through sendRest().
    void setGreeting(QByteArrayList pieces, bool allAtOnce = true)
    {
        m_greeting = std::move(pieces);
        m_greetAll = allAtOnce;
    }
    // verb: "HELO", "MAIL", "RCPT", "DATA", "QUIT" or "." for the end of the message.
    void setReply(const QByteArray& verb, const QByteArray& reply) { m_replies[verb] = reply; }

    void sendRest()
    {
        if (m_peers.empty())
            return;
        for (; m_nextPiece < m_greeting.size(); ++m_nextPiece)
            m_peers.back()->write(m_greeting[m_nextPiece]);
        m_peers.back()->flush();
    }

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
            QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { read(peer); });
            m_nextPiece = 0;
            if (!m_greeting.isEmpty()) {
                peer->write(m_greeting[0]);
                m_nextPiece = 1;
                if (m_greetAll)
                    sendRest();
                peer->flush();
            }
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
        const QByteArray reply = it == m_replies.end() ? standard : it->second;
        if (!reply.isEmpty()) {
            peer->write(reply);
            peer->flush();
        }
        return reply;
    }

    QTcpServer m_server;
    std::vector<QTcpSocket*> m_peers;
    QByteArrayList m_greeting{"220 mail.test ready\r\n"};
    bool m_greetAll = true;
    qsizetype m_nextPiece = 0;
    std::map<QByteArray, QByteArray> m_replies;
    QByteArray m_buffer;
    QByteArrayList m_commands;
    QByteArray m_rawMessage;
    bool m_inData = false;
};

} // namespace wl::testing
