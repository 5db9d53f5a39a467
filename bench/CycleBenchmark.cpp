// A scheduled cycle over a generated simulated network of 200 servers with 25 watched services each, with its
// real Jobs.log appends in a temporary folder, and beside it the floor: the same manager calls and log
// appends done by a plain loop. Reports checks per second, their ratio, and the growth of the resident set
// over 1000 cycles.
//
//     cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DWARDLINE_BUILD_BENCHMARKS=ON
//     cmake --build build-bench --target cycle_benchmark && build-bench/bench/cycle_benchmark

#include "alerts/Form4.h"
#include "common/DataFolder.h"
#include "common/Form.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "console/Form1.h"
#include "platform/Win32Types.h"
#include "platform/scripted/TestPlatform.h"
#include "platform/sim/SimulatedPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace wl;

constexpr int Servers = 200;
constexpr int ServicesPerServer = 25;
constexpr int Checks = Servers * ServicesPerServer;
// Jobs.log is emptied (outside the timing) whenever it has grown past this size.
constexpr qint64 LogLimit = 64 * 1024 * 1024;

std::string serverName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "SRV-%03d", i + 1);
    return name;
}

std::string serviceName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "Svc%02d", i + 1);
    return name;
}

// Every tenth service of every server is stopped when failures are asked for.
bool stopped(int service, bool failures)
{
    return failures && service % 10 == 0;
}

platform::NetworkDescription network(bool failures)
{
    platform::NetworkDescription n;
    n.localComputer = "WARDSTATION";
    platform::ComputerDescription local;
    local.name = "WARDSTATION";
    local.address = "10.0.0.1";
    n.computers.push_back(local);
    for (int s = 0; s < Servers; ++s) {
        platform::ComputerDescription c;
        c.name = serverName(s);
        c.address = "10.1." + std::to_string(s / 250) + "." + std::to_string(s % 250 + 2);
        for (int v = 0; v < ServicesPerServer; ++v) {
            platform::ServiceDescription d;
            d.name = serviceName(v);
            d.state = stopped(v, failures) ? win32::SERVICE_STOPPED : win32::SERVICE_RUNNING;
            c.services.push_back(d);
        }
        n.computers.push_back(c);
    }
    return n;
}

void writeComputers(const QString& folder)
{
    QStringList computers;
    for (int s = 0; s < Servers; ++s)
        computers << QString::fromStdString(serverName(s));
    TextFiles::rewrite(folder + "/Computers", computers);
}

// Everything but Computers, which goes in after start-up so that the measured cycles are the first to run.
void writeConfiguration(const QString& folder)
{
    QStringList computerlist;
    for (int s = 0; s < Servers; ++s) {
        const QString server = QString::fromStdString(serverName(s));
        computerlist << server + "\tmonitored";
        QStringList records;
        for (int v = 0; v < ServicesPerServer; ++v) {
            const QString service = QString::fromStdString(serviceName(v));
            records << service + ";" + service + ";Alert;;;;;";
        }
        records << "[Properties:]"
                << "[EOF]";
        TextFiles::rewrite(folder + "/" + server, records);
    }
    TextFiles::rewrite(folder + "/Computerlist", computerlist);
    TextFiles::rewrite(folder + "/Interval", {"30"});
    TextFiles::createEmpty(folder + "/Jobs.log");
}

qint64 residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The three runs: every service running; 10% failed with the pop-up coming up; 10% failed with the main
// window in the tray and the pop-up option off (the window stays hidden, nothing is painted).
enum class Run { Running = 0, Failures = 1, FailuresInTray = 2 };

const char* runName(Run run)
{
    switch (run) {
    case Run::Running:
        return "running";
    case Run::Failures:
        return "failures";
    case Run::FailuresInTray:
        return "failures-in-tray";
    }
    return "";
}

// The program started in a folder of its own on the simulated network.
class Program {
public:
    explicit Program(Run run)
    {
        const bool failures = run != Run::Running;
        resetGlobals();
        QLocale::setDefault(QLocale::c());
        writeConfiguration(m_dir.path());
        DataFolder::setProgramFolder(m_dir.path());
        m_sim = std::make_unique<platform::SimulatedPlatform>(network(failures), m_tp.clock());
        platform::SystemServices services;
        m_sim->fill(services);
        m_tp.setSystem(services);
        m_tp.msg().answerAll();
        Form1::setEndHandler([] {});
        m_main = &Form1::get();
        writeComputers(m_dir.path());
        // Only the scheduled cycle runs: the reachability ping stays off.
        m_main->Timer9->setEnabled(false);
        if (run == Run::FailuresInTray) {
            globals().settings.autopopup = false;
            m_main->Hide();
        }
    }

    ~Program()
    {
        destroyAllDefaultInstances();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Form1::setEndHandler({});
        DataFolder::setProgramFolder(QString());
        resetGlobals();
    }

    Form1& main() { return *m_main; }
    QString jobsLog() const { return m_dir.path() + "/Jobs.log"; }

    // What the user does between cycles: the pop-up cleared, the alarm reset, the log emptied when large.
    void tidy()
    {
        if (Form4* popup = DefaultInstance<Form4>::ifLoaded()) {
            popup->Text1->setText(QString());
            popup->ListView1->clearRows();
        }
        m_main->Timer6->setEnabled(false);
        if (TextFiles::size(jobsLog()).value_or(0) > LogLimit)
            TextFiles::createEmpty(jobsLog());
    }

    platform::SimulatedPlatform& sim() { return *m_sim; }

private:
    QTemporaryDir m_dir;
    platform::TestPlatform m_tp;
    std::unique_ptr<platform::SimulatedPlatform> m_sim;
    Form1* m_main = nullptr;
};

std::map<std::string, double>& checksPerSecond()
{
    static std::map<std::string, double> rates;
    return rates;
}

void report(benchmark::State& state, const std::string& key, double seconds, int checksPerIteration)
{
    const double rate = seconds > 0 ? checksPerIteration * static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["checks/s"] = rate;
    checksPerSecond()[key] = rate;
}

// The floor: per check the five manager calls of a query and one appended line; per failed check one more line.
void BM_Floor(benchmark::State& state)
{
    const Run run = static_cast<Run>(state.range(0));
    Program program(run);
    platform::IServiceControlManager& scm = program.sim().scm();
    const QString log = program.jobsLog();
    const QString stamp = "18 Dec 2026 09:00:00";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < Servers; ++s) {
            const std::string server = serverName(s);
            const QString serverText = QString::fromStdString(server);
            for (int v = 0; v < ServicesPerServer; ++v) {
                const std::string service = serviceName(v);
                platform::ScHandle manager = 0;
                platform::ScHandle handle = 0;
                platform::ServiceStatus status;
                scm.OpenSCManagerA(server, win32::SC_MANAGER_CONNECT, manager);
                scm.OpenServiceA(manager, service, win32::GENERIC_READ, handle);
                scm.QueryServiceStatus(handle, status);
                scm.CloseServiceHandle(handle);
                scm.CloseServiceHandle(manager);
                TextFiles::appendLine(log,
                                      stamp + "\t" + serverText + "\t" + QString::fromStdString(service) +
                                          (status.currentState == win32::SERVICE_RUNNING ? "\tRunning" : "\tStopped"));
                if (status.currentState != win32::SERVICE_RUNNING)
                    TextFiles::appendLine(log, "Alert activated");
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        program.tidy();
        state.ResumeTiming();
    }
    report(state, std::string("floor/") + runName(run), seconds, Checks);
}

// One scheduled cycle of the program, as the scheduler's tick starts it.
void BM_Cycle(benchmark::State& state)
{
    const Run run = static_cast<Run>(state.range(0));
    Program program(run);
    Form1& f = program.main();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.checkintervall("30");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        program.tidy();
        state.ResumeTiming();
    }
    report(state, std::string("cycle/") + runName(run), seconds, Checks);
}

// Many cycles in a row: the resident set after the first tenth of them and its growth until the last.
void BM_Memory(benchmark::State& state)
{
    Program program(static_cast<Run>(state.range(0)));
    Form1& f = program.main();
    const int cycles = static_cast<int>(state.range(1));
    qint64 warm = 0;
    for (auto _ : state) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            if (cycle == cycles / 10)
                warm = residentKb();
            f.checkintervall("30");
            program.tidy();
        }
    }
    state.counters["rss_warm_kb"] = static_cast<double>(warm);
    state.counters["rss_growth_kb"] = static_cast<double>(residentKb() - warm);
}

BENCHMARK(BM_Floor)->DenseRange(0, 2)->ArgName("run")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cycle)->DenseRange(0, 2)->ArgName("run")->Unit(benchmark::kMillisecond)->UseRealTime();
// 1000 cycles of the running network; fewer of the failing ones, whose cycles take seconds each.
BENCHMARK(BM_Memory)
    ->Args({0, 1000})
    ->Args({2, 200})
    ->Args({1, 100})
    ->ArgNames({"run", "cycles"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& rates = checksPerSecond();
    for (const Run run : {Run::Running, Run::Failures, Run::FailuresInTray}) {
        const char* kind = runName(run);
        const auto cycle = rates.find(std::string("cycle/") + kind);
        const auto floor = rates.find(std::string("floor/") + kind);
        if (cycle != rates.end() && floor != rates.end() && cycle->second > 0) {
            std::printf("%-16s cycle %.0f checks/s, floor %.0f checks/s, cycle costs %.2f x the floor\n", kind,
                        cycle->second, floor->second, floor->second / cycle->second);
        }
    }
    return 0;
}
