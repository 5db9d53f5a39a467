#pragma once
// The main function of a benchmark program.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

// Registers the benchmarks, runs those the arguments choose in a window application (offscreen unless a
// display is given) and ends with report(). The offscreen platform's notes on what it cannot do would bury
// the table, so only warnings of other kinds are shown.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& registerAll,
                         const std::function<void()>& report)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith("This plugin does not support"))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    if (registerAll)
        registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    return 0;
}

} // namespace bench
