// Scheduled cycles over generated simulated networks, with their real Jobs.log appends in a temporary folder,
// and beside each cycle its floor: the same manager calls done by a plain loop, each log line appended by a
// plain open, write and close. Each timed cycle ends with the paints it left pending done. Cycle and floor take
// turns in one run; the ratios come from their medians.
// The memory run keeps the pop-up's rows for many cycles and reports the heap per kept row.
//
//     cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARDLINE_BUILD_BENCHMARKS=ON
//     cmake --build build-bench -j5 --target cycle_benchmark && build-bench/bench/cycle_benchmark

#include "alerts/Form4.h"
#include "common/Form.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "console/Form1.h"
#include "platform/Win32Types.h"
#include "platform/sim/SimulatedPlatform.h"

#include "BenchMain.h"
#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "Measure.h"
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using bench::median;
using bench::residentKb;

using namespace wl;
using bench::serverName;
using bench::serviceName;
using bench::Size;

// Jobs.log is emptied (outside the timing) whenever it has grown past this size.
constexpr qint64 LogLimit = 64 * 1024 * 1024;

// The three runs: every service running; every tenth stopped with the pop-up coming up; the same failures
// with the main window in the tray and the pop-up option off (nothing on screen).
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

bool stopped(int service, Run run)
{
    return run != Run::Running && service % 10 == 0;
}

platform::NetworkDescription network(Size size, Run run)
{
    return bench::network(size, [run](int v) { return stopped(v, run) ? win32::SERVICE_STOPPED : win32::SERVICE_RUNNING; });
}

void writeComputers(const QString& folder, Size size)
{
    QStringList computers;
    for (int s = 0; s < size.servers; ++s)
        computers << QString::fromStdString(serverName(s));
    TextFiles::rewrite(folder + "/Computers", computers);
}

// Everything but Computers, which goes in after start-up so that the measured cycles are the first to run.
void writeConfiguration(const QString& folder, Size size)
{
    QStringList computerlist;
    for (int s = 0; s < size.servers; ++s) {
        const QString server = QString::fromStdString(serverName(s));
        computerlist << server + "\tmonitored";
        QStringList records;
        for (int v = 0; v < size.services; ++v) {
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

// Bytes of the heap in use.
double heapBytes()
{
    return static_cast<double>(mallinfo2().uordblks);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The program started in a folder of its own on the simulated network.
class Program : public bench::BenchProgram {
public:
    Program(Size size, Run run)
    {
        writeConfiguration(folder(), size);
        m_main = &start(network(size, run));
        writeComputers(folder(), size);
        // Only the scheduled cycle runs: the reachability ping stays off.
        m_main->Timer9->setEnabled(false);
        if (run == Run::FailuresInTray) {
            globals().settings.autopopup = false;
            m_main->Hide();
        }
    }

    // A cycle and the paints it leaves: the pop-up's open batches of rows and label texts end at once, and
    // the window messages the cycle posted (layouts, paints) are handled, as the event loop would after it.
    void cycle()
    {
        m_main->checkintervall("30");
        settle();
    }
    QString jobsLog() const { return folder() + "/Jobs.log"; }

    // The pop-up's list painted since the last call.
    int takePopupPaints()
    {
        Form4* popup = DefaultInstance<Form4>::ifLoaded();
        if (popup && m_watched != popup->ListView1->viewport()) {
            m_watched = popup->ListView1->viewport();
            m_watched->installEventFilter(&m_paints);
        }
        return std::exchange(m_paints.count, 0);
    }

    // What the user does between cycles: the alarm reset, the pop-up cleared (unless it is to keep its rows),
    // the log emptied when large.
    void tidy(bool clearPopup = true)
    {
        if (Form4* popup = DefaultInstance<Form4>::ifLoaded(); popup && clearPopup) {
            popup->Text1->setText(QString());
            popup->ListView1->clearRows();
        }
        m_main->Timer6->setEnabled(false);
        if (TextFiles::size(jobsLog()).value_or(0) > LogLimit)
            TextFiles::createEmpty(jobsLog());
        // The emptied list is painted here, not in the next cycle.
        settle();
    }

private:
    static void settle()
    {
        if (Form4* popup = DefaultInstance<Form4>::ifLoaded()) {
            popup->ListView1->showPendingRows();
            popup->Label3->showPendingText();
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Counts the paints of the object it filters.
    struct PaintCount final : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    };

    Form1* m_main = nullptr;
    PaintCount m_paints;
    QObject* m_watched = nullptr;
};

// What a cycle must do at least, by a plain loop: per check the five manager calls of a state query and one
// line appended to Jobs.log by open, write and close; per failed check one more line.
class Floor {
public:
    Floor(Program& program, Size size)
        : m_scm(program.sim().scm()), m_log(QFile::encodeName(program.jobsLog()).toStdString())
    {
        for (int s = 0; s < size.servers; ++s)
            m_servers.push_back(serverName(s));
        for (int v = 0; v < size.services; ++v)
            m_services.push_back(serviceName(v));
    }

    void run()
    {
        const std::string stamp = "18.12.2026 09:00:00";
        std::string line;
        for (const std::string& server : m_servers) {
            for (const std::string& service : m_services) {
                platform::ScHandle manager = 0;
                platform::ScHandle handle = 0;
                platform::ServiceStatus status;
                m_scm.OpenSCManagerA(server, win32::SC_MANAGER_CONNECT, manager);
                m_scm.OpenServiceA(manager, service, win32::GENERIC_READ, handle);
                m_scm.QueryServiceStatus(handle, status);
                m_scm.CloseServiceHandle(handle);
                m_scm.CloseServiceHandle(manager);
                const bool running = status.currentState == win32::SERVICE_RUNNING;
                line = stamp + '\t' + server + '\t' + service + (running ? "\tRunning\r\n" : "\tStopped\r\n");
                append(line);
                if (!running)
                    append(stamp + "\tAlert activated\r\n");
            }
        }
    }

private:
    void append(const std::string& line)
    {
        const int fd = ::open(m_log.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0)
            return;
        if (::write(fd, line.data(), line.size()) < 0)
            std::perror("Jobs.log");
        ::close(fd);
    }

    platform::IServiceControlManager& m_scm;
    std::string m_log;
    std::vector<std::string> m_servers;
    std::vector<std::string> m_services;
};

struct Samples {
    Size size;
    std::vector<double> cycle; // seconds
    std::vector<double> floor;
};

std::map<std::string, Samples>& samples()
{
    static std::map<std::string, Samples> all;
    return all;
}

std::string key(Size size, Run run)
{
    return size.text() + " " + runName(run);
}

// One cycle and one floor an iteration, taking turns at going first; the iteration's time is the cycle's.
void BM_Cycle(benchmark::State& state)
{
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const Run run = static_cast<Run>(state.range(2));
    Program program(size, run);
    Floor floor(program, size);
    // One untimed round first: the windows come up and the files are in the page cache.
    program.cycle();
    floor.run();
    program.tidy();

    Samples& s = samples()[key(size, run)];
    s.size = size;
    program.takePopupPaints();
    int paints = 0;
    bool cycleFirst = true;
    for (auto _ : state) {
        double cycleSeconds = 0;
        double floorSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = std::chrono::steady_clock::now();
            if ((turn == 0) == cycleFirst) {
                program.cycle();
                cycleSeconds = secondsSince(start);
                paints += program.takePopupPaints();
            } else {
                floor.run();
                floorSeconds = secondsSince(start);
            }
            program.tidy();
        }
        cycleFirst = !cycleFirst;
        state.SetIterationTime(cycleSeconds);
        s.cycle.push_back(cycleSeconds);
        s.floor.push_back(floorSeconds);
    }
    state.counters["cycle_ms"] = median(s.cycle) * 1000;
    state.counters["floor_ms"] = median(s.floor) * 1000;
    state.counters["checks/s"] = size.checks() / median(s.cycle);
    state.counters["popup_paints"] = static_cast<double>(paints) / static_cast<double>(state.iterations());
}

// Many cycles in a row with the pop-up's rows left uncleared (nobody at the screen): the heap and the resident
// set per kept row, and the cost of the last cycles against the first.
void BM_Memory(benchmark::State& state)
{
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const int cycles = static_cast<int>(state.range(2));
    constexpr int Sampled = 10; // cycles at each end whose median is compared
    Program program(size, Run::Failures);
    program.cycle();
    program.tidy();
    for (auto _ : state) {
        const int rowsBefore = Form4::get().ListView1->count();
        const double heapBefore = heapBytes();
        const qint64 residentBefore = residentKb();
        std::vector<double> first;
        std::vector<double> last;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const auto start = std::chrono::steady_clock::now();
            program.cycle();
            const double seconds = secondsSince(start);
            if (cycle < Sampled)
                first.push_back(seconds);
            else if (cycle >= cycles - Sampled)
                last.push_back(seconds);
            program.tidy(false);
        }
        const int rows = Form4::get().ListView1->count() - rowsBefore;
        state.counters["rows_kept"] = rows;
        state.counters["heap_per_row_B"] = (heapBytes() - heapBefore) / std::max(rows, 1);
        state.counters["rss_per_row_B"] = static_cast<double>(residentKb() - residentBefore) * 1024 / std::max(rows, 1);
        state.counters["rss_start_kB"] = static_cast<double>(residentBefore);
        state.counters["first_cycle_ms"] = median(first) * 1000;
        state.counters["last_cycle_ms"] = median(last) * 1000;
        state.counters["last_vs_first"] = median(last) / median(first);
    }
}

constexpr Size Sizes[] = {{50, 25}, {200, 25}, {800, 25}, {200, 100}};
constexpr Size Large{2000, 50};

void registerCycles()
{
    for (const Size size : Sizes) {
        // About the same number of checks for each size: at least 5 rounds, at most 15.
        const int rounds = std::clamp(100'000 / size.checks(), 5, 15);
        for (const Run run : {Run::Running, Run::Failures, Run::FailuresInTray}) {
            benchmark::RegisterBenchmark(("BM_Cycle/" + key(size, run)).c_str(), BM_Cycle)
                ->Args({size.servers, size.services, static_cast<int>(run)})
                ->Iterations(rounds)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark(("BM_Cycle/" + key(Large, Run::Running)).c_str(), BM_Cycle)
        ->Args({Large.servers, Large.services, static_cast<int>(Run::Running)})
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memory/50x25 failures, pop-up kept", BM_Memory)
        ->Args({50, 25, 1000})
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
}

void printRatios()
{
    const auto& all = samples();
    for (const auto& [name, s] : all) {
        const double cycle = median(s.cycle);
        const double floor = median(s.floor);
        if (cycle <= 0 || floor <= 0)
            continue;
        std::printf("%-26s cycle %.0f checks/s, floor %.0f checks/s, cycle costs %.2f x the floor\n", name.c_str(),
                    s.size.checks() / cycle, s.size.checks() / floor, cycle / floor);
    }
    // The cost of the larger network's cycle against times the smaller one's.
    const auto growth = [&](const std::string& large, const std::string& small, int times) {
        const auto l = all.find(large);
        const auto m = all.find(small);
        if (l == all.end() || m == all.end() || median(m->second.cycle) <= 0)
            return;
        const std::string base = times == 1 ? small : std::to_string(times) + " times " + small;
        std::printf("%-26s cycle costs %.2f x %s\n", large.c_str(),
                    median(l->second.cycle) / (times * median(m->second.cycle)), base.c_str());
    };
    for (const Run run : {Run::Running, Run::Failures, Run::FailuresInTray})
        growth(key({800, 25}, run), key({200, 25}, run), 1);
    growth(key(Large, Run::Running), key({200, 25}, Run::Running), 20);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerCycles, printRatios);
}
