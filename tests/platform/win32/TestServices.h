#pragma once

// The test services, made with CreateServiceA from the test service program and deleted afterwards:
// one that runs, one that stays stopped until started, one with two running dependents, and one that
// stops by itself a few seconds after it came to run.

#include <string>
#include <vector>

namespace wl::test {

struct TestServiceDefinition {
    const char* name;
    const char* displayName;
    const char* arguments;
    bool running; // its state at the start of each test
    const char* dependsOn;
};

inline constexpr const char* RunningTestService = "WdlTestRunning";
inline constexpr const char* StoppedTestService = "WdlTestStopped";
inline constexpr const char* BlockedTestService = "WdlTestBlocked";
inline constexpr const char* SelfStoppingTestService = "WdlTestSelfStop";
inline constexpr unsigned SelfStopSeconds = 3;

const std::vector<TestServiceDefinition>& testServices();

// Creates the services (replacing any left from an earlier run) from the program at servicePath.
// Empty on success, else what failed.
std::string installTestServices(const std::string& servicePath);
// Brings every test service to its starting state and waits until it is there.
std::string resetTestServices();
// Stops and deletes them.
void removeTestServices();

// The test service program beside the running program.
std::string testServiceProgram();

} // namespace wl::test
