// The connection control on a real socket: its states, the calls it refuses and the data-arrival event.

#include "alerts/mail/ScriptedSmtpServer.h"
#include "platform/linux/QtTcpClient.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace wl::testing {
namespace {

namespace sck = platform::sck;

// One control goes through its whole life: closed, connecting, connected and closed again. The
// handler collects whatever arrives, in however many pieces, so the waits look at the collected
// text and not at single events.
TEST(TcpClientTest, ConnectsReceivesAndCloses)
{
    ScriptedSmtpServer server;
    platform::QtTcpClient client;
    QByteArray arrived;
    client.setDataArrival([&](qint64 bytes) {
        EXPECT_GT(bytes, 0);
        arrived += client.GetData();
    });
    EXPECT_EQ(client.State(), sck::Closed);
    EXPECT_EQ(client.SendData("x"), sck::BadState);
    // The nearest values outside the range on either side, 65536 and -1, are refused by the setter
    // itself, before any connection is tried.
    EXPECT_EQ(client.setRemotePort(65536), sck::InvalidPropertyValue);
    EXPECT_EQ(client.setRemotePort(-1), sck::InvalidPropertyValue);
    EXPECT_EQ(client.setLocalPort(0), 0);
    EXPECT_EQ(client.setProtocol(sck::TCPProtocol), 0);
    EXPECT_EQ(client.setRemoteHost("127.0.0.1"), 0);
    EXPECT_EQ(client.setRemotePort(server.port()), 0);
    EXPECT_EQ(client.Connect(), 0);
    EXPECT_EQ(client.Connect(), sck::InvalidOp) << "only a closed control connects";
    ASSERT_TRUE(waitUntil([&] { return arrived.startsWith("220"); }));
    EXPECT_EQ(client.State(), sck::Connected);

    EXPECT_EQ(client.SendData("QUIT\r\n"), 0);
    // The greeting is still at the front of the collected text, so the reply to QUIT is looked for
    // at its end.
    ASSERT_TRUE(waitUntil([&] { return arrived.endsWith("221 bye\r\n"); }));
    client.Close();
    EXPECT_EQ(client.State(), sck::Closed);
    EXPECT_EQ(client.SendData("x"), sck::BadState);
}

TEST(TcpClientTest, ARefusedConnectionLeavesTheErrorStateUntilClose)
{
    // Listening and closing again yields a port on which nothing listens, so the connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    platform::QtTcpClient client;
    client.setRemoteHost("127.0.0.1");
    client.setRemotePort(port);
    // Connect() only starts the attempt and reports success; the refusal shows later in the state,
    // once events have run.
    ASSERT_EQ(client.Connect(), 0);
    ASSERT_TRUE(waitUntil([&] { return client.State() == sck::Error; }));
    EXPECT_EQ(client.Connect(), sck::InvalidOp);
    client.Close();
    EXPECT_EQ(client.State(), sck::Closed);
}

} // namespace
} // namespace wl::testing
