#pragma once

// The fixture of the conformance suite: a fresh target per test, helpers that open and remember handles, and
// the check that the test leaves no handle open.

#include "ConformanceTarget.h"
#include "platform/Win32Types.h"
#include "support/WaitBound.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wl::test {

class ConformanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_target = makeConformanceTarget();
        m_sys = m_target->services();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        if (const auto reason = m_target->skipReason(std::string(test->test_suite_name()) + "." + test->name()))
            GTEST_SKIP() << *reason;
    }

    void TearDown() override
    {
        for (platform::ScHandle h : m_opened) {
            EXPECT_EQ(m_sys.scm->CloseServiceHandle(h), 0u);
        }
        if (const auto open = m_target->openHandleCount()) {
            EXPECT_EQ(*open, 0u) << "handles left open";
        }
    }

    const ConformanceWorld& world() const { return m_target->world(); }

    // Opens a manager that TearDown closes; 0 on failure, with the code in result.
    platform::ScHandle openManager(const std::string& machine, std::uint32_t access, std::uint32_t* result = nullptr)
    {
        platform::ScHandle h = 0;
        const std::uint32_t r = m_sys.scm->OpenSCManagerA(machine, access, h);
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, 0u) << "OpenSCManagerA " << machine;
        if (r == 0)
            m_opened.push_back(h);
        return h;
    }

    platform::ScHandle openService(platform::ScHandle manager, const std::string& name, std::uint32_t access)
    {
        platform::ScHandle h = 0;
        EXPECT_EQ(m_sys.scm->OpenServiceA(manager, name, access, h), 0u) << "OpenServiceA " << name;
        if (h != 0)
            m_opened.push_back(h);
        return h;
    }

    // A service of world().server opened with the given rights.
    platform::ScHandle serverService(const std::string& name, std::uint32_t access = win32::SERVICE_ALL_ACCESS)
    {
        return openService(openManager(world().server, win32::SC_MANAGER_CONNECT), name, access);
    }

    std::uint32_t stateOf(platform::ScHandle service)
    {
        platform::ServiceStatus status;
        EXPECT_EQ(m_sys.scm->QueryServiceStatus(service, status), 0u);
        return status.currentState;
    }

    // Lets time pass in steps of 100 ms until the service is in the state or withinMs have passed; the last
    // state seen.
    std::uint32_t waitForState(platform::ScHandle service, std::uint32_t state, std::int64_t withinMs = WaitBoundMs)
    {
        std::uint32_t now = stateOf(service);
        for (std::int64_t waited = 0; now != state && waited < withinMs; waited += 100) {
            m_target->advanceMs(100);
            now = stateOf(service);
        }
        return now;
    }

    // Closes a handle the test opened itself, before TearDown.
    void close(platform::ScHandle h)
    {
        EXPECT_EQ(m_sys.scm->CloseServiceHandle(h), 0u);
        std::erase(m_opened, h);
    }

    std::unique_ptr<ConformanceTarget> m_target;
    platform::SystemServices m_sys;
    std::vector<platform::ScHandle> m_opened;
};

// The IPC$ session record the program asks for.
inline platform::NetResource ipcResource(const std::string& server)
{
    platform::NetResource r;
    r.scope = win32::RESOURCE_GLOBALNET;
    r.type = win32::RESOURCETYPE_DISK;
    r.displayType = win32::RESOURCEDISPLAYTYPE_SHARE;
    r.usage = win32::RESOURCEUSAGE_CONNECTABLE;
    r.remoteName = "\\\\" + server + "\\ipc$";
    return r;
}

} // namespace wl::test
