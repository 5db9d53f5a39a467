// Start-up of the program (the main window's load, as the program runs it) in a folder of server files that
// need no normalising, as at every start after the first, on a simulated network where every server answers.
// Beside each start-up its floor: the windows start-up loads made and the main one shown, every data file read
// once by open, read and close, every server pinged once by the calls of a ping (the name resolved, its address
// text parsed, the echo sent), and the servers pane and the chooser filled by a plain loop and painted once.
// Start-up and floor take turns in one run; the ratios come from their medians.
//
// The program runs on the scripted platform: its clock takes the two one-second pauses of start-up at once,
// so they are not in the figures: on the desktop they add 2 s to the time to the first job-log line, each a
// second in which the window answers no input.
//
//     cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARDLINE_BUILD_BENCHMARKS=ON
//     cmake --build build-bench -j5 --target startup_benchmark && build-bench/bench/startup_benchmark

#include "alerts/Form4.h"
#include "common/SettingsFile.h"
#include "console/Form1.h"
#include "monitoring/Form2.h"
#include "monitoring/ServerFile.h"
#include "platform/IcmpEcho.h"
#include "platform/Win32Types.h"
#include "platform/scripted/ForwardingIcmpEcho.h"
#include "platform/scripted/TestPlatform.h"
#include "platform/sim/SimulatedPlatform.h"

#include "BenchMain.h"
#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "Measure.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::median;
using bench::residentKb;
using Clock = std::chrono::steady_clock;

using namespace wl;
using bench::network;
using bench::serverName;
using bench::serviceName;
using bench::Size;

void writeFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\r\n";
}

// The files of a folder that the program has started in before: Computers, Computerlist, the server files
// as start-up leaves them, Interval and an empty job log; the first start adds Settings.
void writeConfiguration(const std::string& folder, Size size)
{
    std::vector<std::string> computers;
    std::vector<std::string> computerlist;
    for (int s = 0; s < size.servers; ++s) {
        const std::string server = serverName(s);
        computers.push_back(server);
        computerlist.push_back(server + "\tmonitored");
        std::vector<std::string> records;
        for (int v = 0; v < size.services; ++v)
            records.push_back(serviceName(v) + ";" + serviceName(v) + ";Alert;;;;;");
        for (const QString& line : ServerFile::propertiesTemplate())
            records.push_back(line.toStdString());
        writeFile(folder + "/" + server, records);
    }
    writeFile(folder + "/Computers", computers);
    writeFile(folder + "/Computerlist", computerlist);
    writeFile(folder + "/Interval", {"30"});
    writeFile(folder + "/Jobs.log", {});
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The network's echo service, noting when each echo is sent: start-up sends one per server of Computerlist,
// and the first cycle's first echo comes right before its first job-log line.
class TimedIcmp final : public platform::ForwardingIcmpEcho {
public:
    using ForwardingIcmpEcho::ForwardingIcmpEcho;

    std::vector<Clock::time_point> sent;

    std::uint32_t IcmpSendEcho(platform::IcmpHandle handle, std::uint32_t destination, const std::string& data,
                               platform::IcmpEchoReply& reply, std::uint32_t replySize,
                               std::uint32_t timeoutMs) override
    {
        sent.push_back(Clock::now());
        return ForwardingIcmpEcho::IcmpSendEcho(handle, destination, data, reply, replySize, timeoutMs);
    }
};

// Notes when a window is shown.
class ShowWatch final : public QObject {
public:
    std::map<const QObject*, Clock::time_point> shown;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && !shown.count(watched))
            shown[watched] = Clock::now();
        return false;
    }
};

struct StartFigures {
    double toFirstLine = 0; // seconds from the start of the load to the first cycle's first echo
    double load = 0;        // the whole load, first cycle included
    double noInput = 0;     // the longest stretch from the window shown on without letting window messages run
    qint64 residentGainKb = 0;
};

// The program started in the folder given, ended by its destruction.
class Program : public bench::BenchProgram {
public:
    explicit Program(const QString& folder) : BenchProgram(folder) {}

    // The echoes go through icmp, which the caller keeps until the program has gone.
    StartFigures start(Size size, std::unique_ptr<TimedIcmp>& icmp)
    {
        std::vector<Clock::time_point> pumped;
        testPlatform().events().setHook([&pumped](int) { pumped.push_back(Clock::now()); });
        ShowWatch watch;
        qApp->installEventFilter(&watch);
        qint64 residentBefore = 0;
        Clock::time_point begin;
        // The simulated network is made before the timing starts: the load begins right after.
        Form1& main = BenchProgram::start(network(size), [&](platform::SystemServices& services) {
            icmp = std::make_unique<TimedIcmp>(*services.icmp);
            icmp->sent.reserve(static_cast<std::size_t>(size.servers) * 2 + 4);
            services.icmp = icmp.get();
            residentBefore = residentKb();
            begin = Clock::now();
        });
        const Clock::time_point end = Clock::now();
        qApp->removeEventFilter(&watch);
        testPlatform().events().setHook({});

        StartFigures f;
        f.load = seconds(end - begin);
        const std::size_t firstCycleEcho = static_cast<std::size_t>(size.servers);
        f.toFirstLine = icmp->sent.size() > firstCycleEcho ? seconds(icmp->sent[firstCycleEcho] - begin) : 0;
        f.residentGainKb = residentKb() - residentBefore;
        std::vector<Clock::time_point> points;
        if (const auto it = watch.shown.find(&main); it != watch.shown.end())
            points.push_back(it->second);
        for (const Clock::time_point t : pumped)
            if (points.empty() || t >= points.front())
                points.push_back(t);
        points.push_back(end);
        for (std::size_t i = 1; i < points.size(); ++i)
            f.noInput = std::max(f.noInput, seconds(points[i] - points[i - 1]));
        return f;
    }
};

// What start-up must do at least, by a plain loop. Its windows: the main window, the pop-up and the setup
// window that start-up loads, made with their controls but without their loads, the main one shown; the
// servers pane and the chooser are filled by adding to the toolkit's list and drop-down directly.
class Floor {
public:
    Floor(const std::string& folder, platform::IIcmpEcho& icmp) : m_folder(folder), m_icmp(icmp)
    {
        QPixmap picture(16, 16);
        picture.fill(Qt::darkGreen);
        m_icon = QIcon(picture);
    }

    void run()
    {
        auto main = std::make_unique<Form1>();
        auto popup = std::make_unique<Form4>();
        auto setup = std::make_unique<Form2>();
        main->show();

        const std::string computers = read("Computers");
        read("Settings");
        const std::string computerlist = read("Computerlist");
        read("Interval");
        std::vector<std::string> servers;
        for (std::size_t start = 0, end; (end = computers.find("\r\n", start)) != std::string::npos; start = end + 2)
            servers.push_back(computers.substr(start, end - start));
        QComboBox* chooser = main->Combo1->findChild<QComboBox*>();
        for (const std::string& server : servers) {
            read(server);
            chooser->addItem(QString::fromLatin1(server.data(), static_cast<qsizetype>(server.size())));
        }
        QTreeWidget* pane = main->ListView2;
        for (std::size_t start = 0, end; (end = computerlist.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            const std::string line = computerlist.substr(start, end - start);
            const std::string server = line.substr(0, line.find('\t'));
            ping(server);
            auto* item =
                new QTreeWidgetItem(pane, {QString::fromLatin1(server.data(), static_cast<qsizetype>(server.size()))});
            item->setIcon(0, m_icon);
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(m_bytes);
        m_windows.push_back(std::move(main));
        m_windows.push_back(std::move(popup));
        m_windows.push_back(std::move(setup));
    }

    // The windows of the last run, which are closed outside the timing.
    void close() { m_windows.clear(); }

private:
    std::string read(const std::string& name)
    {
        std::string bytes;
        const int fd = ::open((m_folder + "/" + name).c_str(), O_RDONLY);
        if (fd < 0)
            return bytes;
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        m_bytes += bytes.size();
        return bytes;
    }

    void ping(const std::string& server)
    {
        m_icmp.WSAStartup(0x0101);
        std::array<std::uint8_t, 4> address{};
        m_icmp.gethostbyname(server, address);
        char dotted[16];
        std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", unsigned(address[0]), unsigned(address[1]),
                      unsigned(address[2]), unsigned(address[3]));
        const std::uint32_t destination = m_icmp.inet_addr(dotted);
        const platform::IcmpHandle handle = m_icmp.IcmpCreateFile();
        platform::IcmpEchoReply reply;
        m_icmp.IcmpSendEcho(handle, destination, "Echo", reply, 64, 1000);
        m_icmp.IcmpCloseHandle(handle);
        m_icmp.WSACleanup();
    }

    std::string m_folder;
    platform::IIcmpEcho& m_icmp;
    QIcon m_icon;
    std::size_t m_bytes = 0;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

struct Samples {
    std::vector<double> toFirstLine;
    std::vector<double> load;
    std::vector<double> noInput;
    std::vector<double> floor;
    qint64 residentGainKb = 0;
    qint64 residentKb = 0;
};

std::map<std::string, Samples>& samples()
{
    static std::map<std::string, Samples> all;
    return all;
}

void emptyJobsLog(const QString& folder)
{
    writeFile(QFile::encodeName(folder + "/Jobs.log").toStdString(), {});
}

// One start-up and one floor an iteration, taking turns at going first; the iteration's time is the time
// to the first job-log line.
void BM_Startup(benchmark::State& state)
{
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    writeConfiguration(folder, size);
    // The floor's windows are made on a platform of their own.
    platform::TestPlatform floorPlatform;
    platform::SimulatedPlatform echoes(network(size), floorPlatform.clock());
    Floor floor(folder, echoes.icmp());
    // One untimed round first: the files in the page cache, the toolkit's first windows made, and the settings
    // saved as a way out saves them.
    {
        std::unique_ptr<TimedIcmp> icmp;
        Program program(dir.path());
        program.start(size, icmp);
        writesettings();
    }
    emptyJobsLog(dir.path());
    floor.run();
    floor.close();

    Samples& s = samples()[size.text()];
    bool startFirst = true;
    for (auto _ : state) {
        StartFigures figures;
        double floorSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == startFirst) {
                std::unique_ptr<TimedIcmp> icmp;
                auto program = std::make_unique<Program>(dir.path());
                figures = program->start(size, icmp);
                s.residentKb = residentKb();
                program.reset();
                emptyJobsLog(dir.path());
            } else {
                const Clock::time_point begin = Clock::now();
                floor.run();
                floorSeconds = seconds(Clock::now() - begin);
                floor.close();
            }
        }
        startFirst = !startFirst;
        state.SetIterationTime(figures.toFirstLine);
        s.toFirstLine.push_back(figures.toFirstLine);
        s.load.push_back(figures.load);
        s.noInput.push_back(figures.noInput);
        s.floor.push_back(floorSeconds);
        s.residentGainKb = std::max(s.residentGainKb, figures.residentGainKb);
    }
    state.counters["first_line_ms"] = median(s.toFirstLine) * 1000;
    state.counters["load_ms"] = median(s.load) * 1000;
    state.counters["no_input_ms"] = median(s.noInput) * 1000;
    state.counters["floor_ms"] = median(s.floor) * 1000;
    state.counters["rss_kB"] = static_cast<double>(s.residentKb);
}

constexpr Size Sizes[] = {{200, 25}, {2000, 50}};

void registerStartups()
{
    for (const Size size : Sizes) {
        benchmark::RegisterBenchmark(("BM_Startup/" + size.text()).c_str(), BM_Startup)
            ->Args({size.servers, size.services})
            ->Iterations(size.servers >= 2000 ? 5 : 15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void printRatios()
{
    const auto& all = samples();
    for (const auto& [name, s] : all) {
        const double start = median(s.toFirstLine);
        const double floor = median(s.floor);
        if (start <= 0 || floor <= 0)
            continue;
        const auto [low, high] = std::minmax_element(s.toFirstLine.begin(), s.toFirstLine.end());
        std::printf("%-8s start-up to the first job-log line %.1f ms (%.1f to %.1f), floor %.1f ms: %.2f x the "
                    "floor; whole load with the first cycle %.1f ms; no input answered for %.1f ms at most; "
                    "resident %lld kB (+%lld kB by the start)\n",
                    name.c_str(), start * 1000, *low * 1000, *high * 1000, floor * 1000, start / floor,
                    median(s.load) * 1000, median(s.noInput) * 1000, static_cast<long long>(s.residentKb),
                    static_cast<long long>(s.residentGainKb));
    }
    const auto small = all.find(Size{200, 25}.text());
    const auto large = all.find(Size{2000, 50}.text());
    if (small != all.end() && large != all.end() && median(small->second.toFirstLine) > 0) {
        // Ten times the servers with twice the services each: linear growth is the floor's.
        const double growth = median(large->second.toFirstLine) / median(small->second.toFirstLine);
        const double floorGrowth = median(large->second.floor) / median(small->second.floor);
        std::printf("2000x50  start-up costs %.2f x 200x25, the floor %.2f x: start-up grows %.2f x as the floor\n",
                    growth, floorGrowth, growth / floorGrowth);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerStartups, printRatios);
}
