// One report cycle (the report window's pass over 200 servers with 25 watched services each, 5000 rows)
// with none and with 300 000 rows already listed, for three ways the list is sorted: by time ascending (new
// rows go at the end), by time descending (at the start) and by computer (in among the listed ones). Each
// cycle is timed up to the window having handled the events it left (its new rows laid out). The ratio of
// the two is printed per sort, by elapsed time and by the process's processor time (which a busy machine
// disturbs less), each the median of the repetitions; the resident set that each listed row costs is
// printed too.
//
//     cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DWARDLINE_BUILD_BENCHMARKS=ON
//     cmake --build build-bench --target report_benchmark && build-bench/bench/report_benchmark

#include "common/Form.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "console/Form1.h"
#include "platform/Win32Types.h"
#include "platform/sim/SimulatedPlatform.h"
#include "report/Form9.h"

#include "BenchMain.h"
#include "BenchProgram.h"
#include "Measure.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using bench::median;
using bench::residentKb;

using namespace wl;

constexpr int Servers = 200;
constexpr int Services = 25;
constexpr int RowsPerPass = Servers * Services;
constexpr int Listed = 300000;

QString server(int s)
{
    return QStringLiteral("SRV-%1").arg(s + 1, 3, 10, QChar(u'0'));
}

QString serviceKey(int v)
{
    return QStringLiteral("Svc%1").arg(v + 1, 2, 10, QChar(u'0'));
}

// Every seventh service is stopped, so that the rows are green and red.
platform::NetworkDescription network()
{
    platform::NetworkDescription n;
    n.localComputer = "WARDSTATION";
    platform::ComputerDescription local;
    local.name = "WARDSTATION";
    local.address = "10.0.0.1";
    n.computers.push_back(local);
    for (int s = 0; s < Servers; ++s) {
        platform::ComputerDescription c;
        c.name = server(s).toStdString();
        c.address = "10.2." + std::to_string(s / 250) + "." + std::to_string(s % 250 + 2);
        for (int v = 0; v < Services; ++v) {
            platform::ServiceDescription d;
            d.name = serviceKey(v).toStdString();
            d.state = v % 7 == 3 ? win32::SERVICE_STOPPED : win32::SERVICE_RUNNING;
            c.services.push_back(d);
        }
        n.computers.push_back(c);
    }
    return n;
}

enum class Sort { TimeAscending = 0, TimeDescending = 1, Computer = 2 };

const char* sortName(Sort sort)
{
    static const char* const names[] = {"time-ascending", "time-descending", "computer"};
    return names[static_cast<int>(sort)];
}

// The program in a folder of its own with the report window shown and sorted as asked.
class Program : public bench::BenchProgram {
public:
    explicit Program(Sort sort)
    {
        const QString folder = this->folder();
        QStringList computers;
        for (int s = 0; s < Servers; ++s) {
            QStringList records;
            for (int v = 0; v < Services; ++v)
                records << serviceKey(v) + ";" + serviceKey(v) + ";Alert;Restart Service;;;;";
            records << "[Properties:]"
                    << "[EOF]";
            TextFiles::rewrite(folder + "/" + server(s), records);
            computers << server(s);
        }
        TextFiles::rewrite(folder + "/Interval", {"30"});
        TextFiles::createEmpty(folder + "/Jobs.log");
        Form1& main = start(network());
        main.Timer9->setEnabled(false);
        // Computers comes after start-up, whose own cycle then checks nothing.
        TextFiles::rewrite(folder + "/Computers", computers);

        SettingsValues& s = globals().settings;
        s.sortascending = sort != Sort::TimeDescending;
        s.sortcolumn.setNumber(sort == Sort::Computer ? 2 : 1);
        m_report = &Form9::get(); // its load runs one pass: the rows to list come from it
        m_report->Show();
        ReportList& list = *m_report->ListView1;
        for (int row = 1; row <= list.count(); ++row) {
            ReportList::Cells cells;
            for (int cell = 0; cell < ReportList::CellCount; ++cell)
                cells[static_cast<std::size_t>(cell)] = list.subItem(row, cell);
            m_pass.push_back({cells, list.subItemColor(row, 2)});
        }
    }

    Form9& report() { return *m_report; }

    // The list emptied, then filled with rows as earlier passes left them, laid out on screen.
    void list(int rows)
    {
        ReportList& view = *m_report->ListView1;
        view.clearRows();
        for (int i = 0; i < rows; ++i) {
            const auto& [cells, colour] = m_pass[static_cast<std::size_t>(i) % m_pass.size()];
            view.addRow(cells, colour);
        }
        view.flush();
        QApplication::processEvents();
    }

private:
    Form9* m_report = nullptr;
    std::vector<std::pair<ReportList::Cells, QColor>> m_pass;
};

struct CycleTimes {
    std::vector<double> elapsed; // seconds per cycle, one entry per run
    std::vector<double> processor;
};

std::map<std::pair<int, int>, CycleTimes>& times()
{
    static std::map<std::pair<int, int>, CycleTimes> perRun;
    return perRun;
}

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One cycle of the report window, as its tick starts it, until the window has handled what it left.
void BM_ReportCycle(benchmark::State& state)
{
    const Sort sort = static_cast<Sort>(state.range(0));
    const int listed = static_cast<int>(state.range(1));
    Program program(sort);
    Form9& report = program.report();
    double elapsed = 0;
    double processor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.list(listed);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = processorSeconds();
        report.checkservices("5");
        QApplication::processEvents();
        processor += processorSeconds() - startProcessor;
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (report.ListView1->count() != listed + RowsPerPass)
            state.SkipWithError("the cycle did not add its rows");
    }
    const double cycles = static_cast<double>(state.iterations());
    state.counters["rows/s"] = elapsed > 0 ? RowsPerPass * cycles / elapsed : 0;
    CycleTimes& t = times()[{static_cast<int>(sort), listed}];
    t.elapsed.push_back(elapsed / cycles);
    t.processor.push_back(processor / cycles);
}

// The resident set that the listed rows take, per row.
void BM_MemoryPerRow(benchmark::State& state)
{
    Program program(Sort::TimeAscending);
    double perRow = 0;
    for (auto _ : state) {
        program.list(0);
        const qint64 before = residentKb();
        program.list(Listed);
        perRow = static_cast<double>(residentKb() - before) * 1024.0 / Listed;
    }
    state.counters["bytes/row"] = perRow;
    std::printf("resident set per listed row: %.0f bytes\n", perRow);
}

BENCHMARK(BM_ReportCycle)
    ->ArgsProduct({{0, 1, 2}, {0, Listed}})
    ->ArgNames({"sort", "listed"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MemoryPerRow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The ratios of the sort orders' passes with many rows listed against none.
void printRatios()
{
    for (const Sort sort : {Sort::TimeAscending, Sort::TimeDescending, Sort::Computer}) {
        const auto none = times().find({static_cast<int>(sort), 0});
        const auto many = times().find({static_cast<int>(sort), Listed});
        if (none == times().end() || many == times().end())
            continue;
        const double noneElapsed = median(none->second.elapsed);
        const double manyElapsed = median(many->second.elapsed);
        const double noneProcessor = median(none->second.processor);
        const double manyProcessor = median(many->second.processor);
        if (noneElapsed <= 0 || noneProcessor <= 0)
            continue;
        std::printf("%-16s none listed %.0f ms (processor %.0f ms), %d listed %.0f ms (processor %.0f ms): "
                    "%.2f x (processor %.2f x)\n",
                    sortName(sort), noneElapsed * 1000, noneProcessor * 1000, Listed, manyElapsed * 1000,
                    manyProcessor * 1000, manyElapsed / noneElapsed, manyProcessor / noneProcessor);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, {}, printRatios);
}
