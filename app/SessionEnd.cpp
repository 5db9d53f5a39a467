/*
 * Funnels the session manager's commit request and, off Windows, three termination signals into
 * one run of the handler. The signal handler only writes a byte to a socket pair; a notifier on
 * the other end then runs the handler from the Qt event loop, as ordinary code. The application
 * object must exist first, since the connections hang on qGuiApp.
 */
#include "app/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#ifndef _WIN32
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace wl::app {

#ifndef _WIN32
namespace {

int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signalled = 0;

void onSignal(int signal)
{
    // _exit is async-signal-safe and skips destructors; a second signal being SIGTERM (15) gives
    // status 143.
    if (g_signalled)
        ::_exit(128 + signal);
    g_signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace
#endif

void onSessionEnd(std::function<void()> handler)
{
    static std::function<void()> s_handler;
    static bool s_ran = false;
    s_handler = std::move(handler);
    const auto runOnce = [] {
        if (s_ran)
            return;
        // Set before the call, so a request arriving through an event loop nested in the handler
        // cannot run it again.
        s_ran = true;
        s_handler();
    };

    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [runOnce](QSessionManager&) { runOnce(); });

#ifndef _WIN32
    // Comes before sigaction so onSignal has a valid descriptor; on failure the signals keep their
    // earlier disposition.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qGuiApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qGuiApp, [runOnce] {
        char byte;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        runOnce();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
#endif
}

} // namespace wl::app
