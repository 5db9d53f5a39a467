// The service-manager conversation of each operation on one service, on success and with each step failing:
// the calls in their order, every handle opened closed on every path (the service's before the manager's),
// and the boxes with their titles.

#include "services/ServicesFixture.h"

#include <functional>
#include <map>

namespace wl::test {
namespace {

using Call = ScriptedScm::Call;
using Fault = ScriptedScm::Fault;

// One operation, the single call that is made to fail in it, if any, and the full conversation and
// boxes that must result.
struct SequenceCase {
    const char* name;
    std::function<void(Form1&)> run;
    std::optional<Call> failing; // this call fails with access denied (5)
    // Words as built by sequence(), joined by single spaces and compared as a whole. A refused
    // call is recorded as well: "manager service close-manager" means that opening the service was
    // tried and failed, which leaves only the manager's handle to close.
    const char* calls;
    // The boxes in the order they appear. The titles matter because they differ by operation: a
    // refused open of the service is titled "Service Manager" when starting but "Wardline" when
    // stopping.
    std::vector<std::pair<const char*, const char*>> boxes; // prompt, title
};

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << c.name;
}

// The calls as words; a close is named after the open that gave its handle.
QString sequence(const std::vector<ScriptedScm::Record>& calls)
{
    // Remembers which kind of open returned each handle. Should a handle value be used again, the
    // latest open decides its word.
    std::map<platform::ScHandle, QString> origin;
    QStringList words;
    for (const ScriptedScm::Record& r : calls) {
        // The switch has no default, so a kind of call without a case would add no word to the
        // transcript.
        switch (r.call) {
        case Call::OpenSCManager:
            words << "manager";
            origin[r.handle] = "manager";
            break;
        case Call::OpenService:
            words << "service";
            origin[r.handle] = "service";
            break;
        case Call::QueryServiceStatus:
            words << "status";
            break;
        case Call::QueryServiceConfig:
            // Reading the configuration takes a size probe and a fetch, so a successful details
            // lookup shows this word twice in a row.
            words << "config";
            break;
        case Call::StartService:
            words << "start";
            break;
        case Call::ControlService:
            // The status is read before the control is sent, but a stopped service is still sent
            // one: Dfs answers with 1062 and the operation reports it.
            words << "control";
            break;
        case Call::EnumDependentServices:
            // Appears once for Dfs, which has no dependents: the probe finds nothing, so no second
            // call follows. A service with running dependents would give the word twice.
            words << "dependents";
            break;
        case Call::EnumServicesStatus:
            // No expected transcript contains this word, so an operation that started a whole
            // listing by itself would fail its case.
            words << "enum";
            break;
        case Call::CloseServiceHandle:
            // at() throws for a handle that no recorded open returned, so closing a foreign handle
            // fails the test instead of passing unnoticed.
            words << "close-" + origin.at(r.handle);
            break;
        }
    }
    return words.join(' ');
}

const char* const kManagerFailed5 = "Open Service Manager failed.   Error  5";

void details(Form1& f)
{
    f.servicedetails("Dfs");
}
// servstart takes no key, so it depends on what the row click in the test body left behind. The
// other wrappers give their methods the same form, which lets the table hold them as plain
// functions.
void start(Form1& f)
{
    f.servstart();
}
void stop(Form1& f)
{
    f.servstop("Dfs");
}
void dependents(Form1& f)
{
    // SERVICE_ACTIVE is 1 and restricts the lookup to dependents that are running.
    std::int32_t active = win32::SERVICE_ACTIVE;
    f.depservices(active);
}
void stopDependents(Form1& f)
{
    f.stopdependents("Dfs");
}
void poll(Form1& f)
{
    // The timer's handler is called directly, so the poll happens exactly once and does not depend
    // on time passing. In its success case it makes two complete lookups of its own, for details
    // and for dependents, between its status query and its two closes.
    f.Timer1_Timer();
}

class HandleSequenceTest : public ServicesFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(HandleSequenceTest, CallsInOrderAndEveryHandleClosed)
{
    const SequenceCase& c = GetParam();
    Form1& f = startOn("SRV-FILE01");
    // The list has to be filled before a row can be clicked. Rows count from one and are in name
    // order, so row 2 is Dfs, after Browser.
    f.Command2->click();
    clickRow(f, 2); // Dfs, stopped, no dependents
    // Guards the setup: if another service were selected, the transcripts would differ for reasons
    // unrelated to the operation under test.
    ASSERT_EQ(f.Text3->Text(), QString("Dfs"));
    // The listing and the row click talk to the service manager too. Clearing here, after the
    // setup and before the fault is scripted, makes the transcript start with the operation's own
    // first call.
    scm().clearCalls();
    // Boxes cannot be assumed to start from none, so the checks below count and index from this
    // position.
    const std::size_t before = tp().msg().boxes().size();

    // One outcome is queued, so it hits the first call of that kind and later ones go through. It
    // must come after the setup, whose own calls would otherwise use it up.
    if (c.failing)
        scm().script(*c.failing, Fault{5});
    for (const auto& box : c.boxes)
        expectBox(box.first);
    // From here until the checks, only the operation itself should reach the service manager.
    c.run(f);

    // Comparing the whole string catches a missing or extra call as well as a wrong order. In
    // StopNoManager, for example, "manager service" proves that neither refused open is followed
    // by a close.
    EXPECT_EQ(sequence(scm().calls()), QString(c.calls));
    // Complements the transcript: it shows that the closes took effect on the simulated manager
    // and released all handles, including those of the setup.
    EXPECT_EQ(sim().openHandleCount(), 0u);
    const auto& boxes = tp().msg().boxes();
    // Fatal on a mismatch, because the loop below indexes the boxes and would otherwise read past
    // the end.
    ASSERT_EQ(boxes.size(), before + c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        EXPECT_EQ(boxes[before + i].title, QString(c.boxes[i].second)) << boxes[before + i].prompt.toStdString();
}

// With the manager's open failing, the operations that go on without one find the service's open failing for
// want of a handle (6).
INSTANTIATE_TEST_SUITE_P(
    Operations, HandleSequenceTest,
    ::testing::Values(
        SequenceCase{
            "Details", details, std::nullopt, "manager service status config config close-service close-manager", {}},
        SequenceCase{"DetailsNoManager", details, Call::OpenSCManager, "manager", {{kManagerFailed5, "Wardline"}}},
        SequenceCase{"DetailsNoService",
                     details,
                     Call::OpenService,
                     "manager service close-manager",
                     {{"Open Service failed.   Error  5", "Wardline"}}},
        SequenceCase{"DetailsNoStatus",
                     details,
                     Call::QueryServiceStatus,
                     "manager service status close-service close-manager",
                     {{"Query Service failed.   Error  5", "Wardline"}}},

        SequenceCase{"Start", start, std::nullopt, "manager service status start close-service close-manager", {}},
        SequenceCase{"StartNoManager",
                     start,
                     Call::OpenSCManager,
                     "manager service",
                     {{kManagerFailed5, "Wardline"}, {"Error - 6", "Service Manager"}}},
        SequenceCase{"StartNoService",
                     start,
                     Call::OpenService,
                     "manager service close-manager",
                     {{"Error - 5", "Service Manager"}}},
        SequenceCase{"StartNoStatus",
                     start,
                     Call::QueryServiceStatus,
                     "manager service status close-service close-manager",
                     {{"Query Service Status failed.   Error  5", "Wardline"}}},
        SequenceCase{"StartRefused",
                     start,
                     Call::StartService,
                     "manager service status start close-service close-manager",
                     {{"Error - 5", "Wardline"}}},

        // Dfs is stopped: the stop itself fails with 1062.
        SequenceCase{"Stop",
                     stop,
                     std::nullopt,
                     "manager service status control close-service close-manager",
                     {{"Control Service failed.   Error  1062", "Wardline"}}},
        SequenceCase{"StopNoManager",
                     stop,
                     Call::OpenSCManager,
                     "manager service",
                     {{kManagerFailed5, "Wardline"}, {"Open Service failed.   Error  6", "Wardline"}}},
        SequenceCase{"StopNoService",
                     stop,
                     Call::OpenService,
                     "manager service close-manager",
                     {{"Open Service failed.   Error  5", "Wardline"}}},
        SequenceCase{"StopNoStatus",
                     stop,
                     Call::QueryServiceStatus,
                     "manager service status close-service close-manager",
                     {{"Query Service Status failed.   Error  5", "Wardline"}}},

        SequenceCase{"StopDependents",
                     stopDependents,
                     std::nullopt,
                     "manager service status control close-service close-manager",
                     {{"Control Service failed.   Error  1062", "Wardline"}}},
        SequenceCase{"StopDependentsNoManager",
                     stopDependents,
                     Call::OpenSCManager,
                     "manager service",
                     {{kManagerFailed5, "Wardline"}, {"Open Service failed.   Error  6", "Wardline"}}},
        SequenceCase{"StopDependentsNoStatus",
                     stopDependents,
                     Call::QueryServiceStatus,
                     "manager service status close-service close-manager",
                     {{"Error - 5", "Wardline"}}},

        // Dependents open the service with no status query; a manager that cannot be opened ends them.
        SequenceCase{
            "Dependents", dependents, std::nullopt, "manager service dependents close-service close-manager", {}},
        SequenceCase{
            "DependentsNoManager", dependents, Call::OpenSCManager, "manager", {{kManagerFailed5, "Wardline"}}},
        SequenceCase{"DependentsNoService",
                     dependents,
                     Call::OpenService,
                     "manager service close-manager",
                     {{"Open Service failed.   Error  5", "Wardline"}}},

        // The poll of the stopped service refreshes its details and dependents while its own handles are open.
        SequenceCase{"Poll",
                     poll,
                     std::nullopt,
                     "manager service status"
                     " manager service status config config close-service close-manager"
                     " manager service dependents close-service close-manager"
                     " close-service close-manager",
                     {}},
        SequenceCase{"PollNoManager",
                     poll,
                     Call::OpenSCManager,
                     "manager service",
                     {{kManagerFailed5, "Wardline"}, {"Open Service failed.   Error  6", "Wardline"}}},
        SequenceCase{"PollNoService",
                     poll,
                     Call::OpenService,
                     "manager service close-manager",
                     {{"Open Service failed.   Error  5", "Wardline"}}},
        SequenceCase{"PollNoStatus",
                     poll,
                     Call::QueryServiceStatus,
                     "manager service status close-service close-manager",
                     {{"Query Service Status failed.   Error  5", "Wardline"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wl::test
