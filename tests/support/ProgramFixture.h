#pragma once

// The program in a folder of its own, on the test platform and a simulated network:
//
//     class StartupTest : public ProgramFixture {};
//     TEST_F(StartupTest, ...) {
//         writeFile("Computers", "SRV-FILE01\r\n");
//         startProgram();              // loads Form1: the whole start-up runs
//         EXPECT_EQ(sim().openHandleCount(), 0u);
//     }
//
// Message boxes must be expected through tp().msg(); the clock only moves through tp().clock() and
// tp().timers(). Every window is dropped and the program-wide variables are reset after each test.

#include "common/DataFolder.h"
#include "console/Form1.h"
#include "common/Form.h"
#include "common/Globals.h"
#include "platform/scripted/TestPlatform.h"
#include "platform/sim/NetworkDescription.h"
#include "platform/sim/SimulatedPlatform.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace wl::testing {

using platform::ComputerDescription;
using platform::NetworkDescription;
using platform::ServiceDescription;

inline ServiceDescription service(const std::string& name, std::uint32_t state = win32::SERVICE_RUNNING,
                                  std::vector<std::string> dependsOn = {})
{
    ServiceDescription s;
    s.name = name;
    s.displayName = name + " Service";
    s.state = state;
    s.startType = win32::SERVICE_AUTO_START;
    s.account = "LocalSystem";
    s.path = "C:\\WINNT\\system32\\" + name + ".exe";
    s.dependsOn = std::move(dependsOn);
    return s;
}

inline ComputerDescription computer(const std::string& name, std::vector<ServiceDescription> services = {},
                                    bool reachable = true)
{
    ComputerDescription c;
    c.name = name;
    c.address = "10.20.0." + std::to_string(10 + name.size());
    c.reachable = reachable;
    c.services = std::move(services);
    return c;
}

// A small network: the local computer WARDSTATION, SRV-FILE01 with a stopped service and a dependency
// chain, SRV-DOWN that does not answer.
inline NetworkDescription smallNetwork()
{
    NetworkDescription n;
    n.localComputer = "WARDSTATION";
    n.computers.push_back(computer("WARDSTATION", {service("EventLog"), service("Spooler")}));
    n.computers.push_back(computer("SRV-FILE01", {service("RPCSS"), service("LanmanServer", win32::SERVICE_RUNNING,
                                                                             {"RPCSS"}),
                                                  service("Browser", win32::SERVICE_RUNNING, {"LanmanServer"}),
                                                  service("Dfs", win32::SERVICE_STOPPED)}));
    n.computers.push_back(computer("SRV-DOWN", {service("Spooler")}, false));
    n.messengerNames = {"OPERATOR"};
    n.mapiProfiles = {"Operations"};
    return n;
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        resetGlobals();
        DataFolder::setProgramFolder(m_dir.path());
        m_tp = std::make_unique<platform::TestPlatform>();
        setNetwork(smallNetwork());
        // A way out must not end the test process.
        Form1::setEndHandler([this] { m_programEnded = true; });
    }

    void TearDown() override
    {
        destroyAllDefaultInstances();
        Form1::setEndHandler({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_tp.reset();
        m_sim.reset();
        resetGlobals();
        DataFolder::setProgramFolder(QString());
    }

    // Replaces the simulated network (before startProgram, or between steps of a test).
    void setNetwork(const NetworkDescription& network)
    {
        m_sim = std::make_unique<platform::SimulatedPlatform>(network, m_tp->clock());
        platform::SystemServices services;
        m_sim->fill(services);
        m_tp->setSystem(services);
    }

    // Loads the main window: its whole start-up runs.
    Form1& startProgram() { return Form1::get(); }

    QString folder() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.path() + "/" + name; }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool fileExists(const QString& name) const { return QFile::exists(filePath(name)); }

    // A way out of the program was taken.
    bool programEnded() const { return m_programEnded; }

    platform::TestPlatform& tp() { return *m_tp; }
    platform::SimulatedPlatform& sim() { return *m_sim; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<platform::TestPlatform> m_tp;
    std::unique_ptr<platform::SimulatedPlatform> m_sim;
    bool m_programEnded = false;
};

} // namespace wl::testing
