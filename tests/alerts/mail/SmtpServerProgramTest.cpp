// The alert mail and the test mail against a real SMTP server program (aiosmtpd, from Debian's
// python3-aiosmtpd) on a free loopback port above 32767, delivering into a maildir of the test's own.

#include "alerts/mail/MailFixture.h"

#include "alerts/Form7.h"
#include "support/Waiting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace wl::testing {
namespace {

// Each test gets its own maildir, port and server process, so no mail carries over between tests.
// SetUp builds them in order: the base fixture, the maildir, a free port, the server, and last the
// program with its mail settings aimed at that port. The tests then send through the program and
// read the result back from the maildir files.
class SmtpServerProgramTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        ASSERT_TRUE(m_maildir.isValid());
        // The handler takes an existing folder as a complete maildir.
        for (const char* sub : {"tmp", "new", "cur"})
            ASSERT_TRUE(QDir(m_maildir.path()).mkdir(sub));
        // Listening without a port number makes the system pick a free one. The probe closes
        // before the server starts, since the server has to bind the same number.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        ASSERT_GT(m_port, 32767) << "the system hands out ports above 32767";

        const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        // Python reports its errors on standard error; merged, they show up in the failure text
        // below.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // Without -n aiosmtpd tries to switch to the user "nobody", which an ordinary user may not
        // do. The path after the handler class is the handler's own argument, the maildir.
        m_server.start(python, {"-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + QString::number(m_port), "-c",
                                "aiosmtpd.handlers.Mailbox", m_maildir.path()});
        ASSERT_TRUE(m_server.waitForStarted(WaitBoundMs)) << "python3 cannot be started";
        ASSERT_TRUE(serverListens()) << "aiosmtpd (python3-aiosmtpd) did not start: "
                                     << m_server.readAll().toStdString();
        main = &start();
        globals().console.localcomputer = "WARDSTATION";
        useSmtp(m_port);
    }

    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed halfway; killing a process that never
        // started does nothing. The wait makes sure the server has ended before its maildir is
        // removed.
        m_server.kill();
        m_server.waitForFinished(WaitBoundMs);
        MailFixture::TearDown();
    }

    // The server program needs a moment to start; it is asked until it answers, up to the wait bound.
    bool serverListens()
    {
        QElapsedTimer waited;
        waited.start();
        // A server that has exited, say because the Python module is not installed, ends the loop
        // at once instead of using up the whole bound.
        while (waited.elapsed() < WaitBoundMs && m_server.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            // An accepted connection is not enough: only the 220 greeting shows that the SMTP side
            // answers.
            if (socket.waitForConnected(200) && socket.waitForReadyRead(2000) && socket.readAll().startsWith("220"))
                return true;
            // A refused connection fails at once on loopback, so without this pause the loop would
            // spin while Python loads.
            QThread::msleep(50);
        }
        return false;
    }

    // The delivered messages, oldest first.
    QList<QByteArray> delivered() const
    {
        QList<QByteArray> messages;
        const QDir inbox(m_maildir.path() + "/new");
        // QDir::Time sorts the newest first, so Reversed gives the order of delivery.
        for (const QFileInfo& file : inbox.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile f(file.filePath());
            if (f.open(QIODevice::ReadOnly))
                messages << f.readAll();
        }
        return messages;
    }

    quint16 m_port = 0;
    QTemporaryDir m_maildir;
    // Declared after m_maildir and so destroyed before it: the folder outlives the process that
    // writes into it.
    QProcess m_server;
    Form1* main = nullptr;
};

// The handler adds X-MailFrom and X-RcptTo from the MAIL and RCPT commands, so these two check the
// envelope, while From and To check the header the program wrote itself.
TEST_F(SmtpServerProgramTest, TheAlertMailOfAFailedServiceIsDelivered)
{
    failDfsWith(*main, "Send Email to: admin@example.org");
    EXPECT_TRUE(newLogLines().contains("Email sent to admin@example.org"));
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& m = messages[0];
    EXPECT_TRUE(m.contains("X-MailFrom: ops@wardline.test\n")) << m.toStdString();
    EXPECT_TRUE(m.contains("X-RcptTo: admin@example.org\n"));
    EXPECT_TRUE(m.contains("From: Wardline <ops@wardline.test>\n"));
    EXPECT_TRUE(m.contains("\nTo: <admin@example.org>\n")) << "the parser folds the two blanks";
    EXPECT_TRUE(m.contains("Subject: Service Status SRV-FILE01 Dfs Stopped\n"));
    EXPECT_TRUE(m.contains("   the Service:  Dfs  on Computer: SRV-FILE01 is Stopped  "));
}

TEST_F(SmtpServerProgramTest, AnInjectedRecipientInTheTestWindowNeverReachesTheServer)
{
    Form7& f = Form7::get();
    f.Show();
    f.Text4->setText("admin@example.org");
    f.Text2->setText("ops@wardline.test\r\nRCPT TO:<evil@example.net>");
    tp().msg().expect("Line breaks are not allowed in sender, recipient, SMTP server, port and subject !",
                      platform::mb::OK);
    f.Command1_Click();
    // The sender is valid again, so the second refusal can only come from the subject.
    f.Text2->setText("ops@wardline.test");
    f.Text6->setText("Subject\r\nBcc: evil@example.net");
    tp().msg().expect("Line breaks are not allowed in sender, recipient, SMTP server, port and subject !",
                      platform::mb::OK);
    f.Command1_Click();
    EXPECT_TRUE(delivered().isEmpty());
}

// A line holding a single dot ends the message in SMTP. Sent undoubled, it would cut the mail off
// after "before"; doubled, the server takes the extra dot off again and stores the body as typed.
TEST_F(SmtpServerProgramTest, ATestBodyWithADotLineArrivesWhole)
{
    Form7& f = Form7::get();
    f.Show();
    f.Text4->setText("admin@example.org");
    f.Text7->setPlainText("before\n.\nafter");
    tp().msg().expect("Email successfully sent", platform::mb::OK);
    f.Command1_Click();
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("X-Mailer: Ombrelay\n"));
    EXPECT_TRUE(messages[0].contains("\nbefore\n.\nafter\n")) << messages[0].toStdString();
}

} // namespace
} // namespace wl::testing
