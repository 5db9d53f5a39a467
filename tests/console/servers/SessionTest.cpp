/*
 * Checks how Form1 opens and drops a session to a server's ipc$ share, without using a real
 * network. A recording implementation of INetConnections is handed to the test platform before the
 * form is built, so what validate and unvalidate ask of the network ends up in its two vectors.
 * The tests compare those records, and the message boxes shown, with exact values. A box that
 * validate will show is announced with expect before the call.
 */
#include "common/Globals.h"
#include "console/Form1.h"
#include "platform/Win32Types.h"
#include "platform/scripted/TestPlatform.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace wl {
namespace {

// Network connections that record every call and answer with a set result.
class RecordingConnections final : public platform::INetConnections {
public:
    struct Added {
        platform::NetResource resource;
        std::string password;
        std::string userName;
        std::uint32_t flags;
    };
    struct Cancelled {
        std::string name;
        std::uint32_t flags;
        bool force;
    };

    // Answer given to each add call. Zero counts as success; a test sets another code before
    // validate to have the session refused.
    std::uint32_t result = 0;
    std::vector<Added> added;
    std::vector<Cancelled> cancelled;

    std::uint32_t WNetAddConnection2A(const platform::NetResource& resource, const std::string& password,
                                      const std::string& userName, std::uint32_t flags) override
    {
        added.push_back({resource, password, userName, flags});
        return result;
    }
    std::uint32_t WNetCancelConnection2A(const std::string& name, std::uint32_t flags, bool force) override
    {
        cancelled.push_back({name, flags, force});
        // The answer is an error on purpose: the drop test expects no box, so unvalidate has to
        // stay silent when the cancel fails.
        return win32::ERROR_NOT_CONNECTED;
    }
};

class SessionTest : public ::testing::Test {
protected:
    SessionTest()
    {
        // The globals are shared between tests, so they are reset before the form is built and
        // again in the destructor. Otherwise a computer name set by one test could leak into the
        // next.
        resetGlobals();
        platform::SystemServices services;
        services.net = &m_net;
        m_tp.setSystem(services);
        m_form = std::make_unique<Form1>();
        globals().console.localcomputer = "WARDSTATION";
    }
    ~SessionTest() override { resetGlobals(); }

    platform::TestPlatform m_tp;
    RecordingConnections m_net;
    std::unique_ptr<Form1> m_form;
};

TEST_F(SessionTest, OpensTheIpcShareWithAnEmptyAccount)
{
    m_tp.msg().expect("Net Connection to  SRV-FILE01  Successful!        ", platform::mb::OK);

    m_form->validate("SRV-FILE01");

    ASSERT_EQ(m_net.added.size(), 1u);
    const RecordingConnections::Added& call = m_net.added[0];
    EXPECT_EQ(call.resource.scope, 2u);
    EXPECT_EQ(call.resource.type, 1u);
    EXPECT_EQ(call.resource.displayType, 3u);
    EXPECT_EQ(call.resource.usage, 1u);
    EXPECT_EQ(call.resource.localName, "");
    EXPECT_EQ(call.resource.remoteName, "\\\\SRV-FILE01\\ipc$");
    EXPECT_EQ(call.resource.comment, "");
    EXPECT_EQ(call.resource.provider, "");
    EXPECT_EQ(call.password, "");
    EXPECT_EQ(call.userName, "");
    EXPECT_EQ(call.flags, 8u);
    ASSERT_EQ(m_tp.msg().boxes().size(), 1u);
    EXPECT_EQ(m_tp.msg().boxes()[0].style, platform::mb::Information);
    EXPECT_EQ(m_tp.msg().boxes()[0].title, "Wardline");
}

TEST_F(SessionTest, RefusedSessionShowsTheCodeAndTheNameAsPassed)
{
    m_net.result = win32::ERROR_BAD_NETPATH;
    // ERROR_BAD_NETPATH is 53, the number expected in the text. The server name keeps its lower
    // case, so it must not be normalised on the way to the box.
    m_tp.msg().expect("ERROR: 53   Connection to Server:  srv-file01  Failed!        ", platform::mb::OK);

    m_form->validate("srv-file01");

    ASSERT_EQ(m_tp.msg().boxes().size(), 1u);
    EXPECT_EQ(m_tp.msg().boxes()[0].style, platform::mb::Exclamation);
    EXPECT_EQ(m_tp.msg().boxes()[0].title, "Wardline");
}

TEST_F(SessionTest, DropsEverySessionButTheLocalComputersExactName)
{
    // The local computer's name, in the same case as localcomputer, makes no network call at all.
    // The comparison is case-sensitive: "wardstation" below counts as another server and its
    // session is cancelled.
    m_form->unvalidate("WARDSTATION");
    EXPECT_TRUE(m_net.cancelled.empty());

    m_form->unvalidate("wardstation");
    m_form->unvalidate("SRV-FILE01");

    ASSERT_EQ(m_net.cancelled.size(), 2u);
    EXPECT_EQ(m_net.cancelled[0].name, "\\\\wardstation\\ipc$");
    EXPECT_EQ(m_net.cancelled[1].name, "\\\\SRV-FILE01\\ipc$");
    for (const auto& call : m_net.cancelled) {
        EXPECT_EQ(call.flags, 1u);
        EXPECT_FALSE(call.force);
    }
    EXPECT_TRUE(m_tp.msg().boxes().empty());
}

} // namespace
} // namespace wl
