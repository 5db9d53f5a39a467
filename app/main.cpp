#include "app/SessionEnd.h"
#include "common/DataFolder.h"
#include "console/Form1.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Wardline");
    // The program lives in the tray: it ends only through its own ways out.
    QApplication::setQuitOnLastWindowClosed(false);

    // On Windows the real system services run unless the simulated network is asked for.
    const bool simulated = QApplication::arguments().contains(QStringLiteral("--simulated-network"));
    wl::platform::DesktopPlatform platform(wl::DataFolder::programFolder(), simulated);
    platform.install();
    platform.reportLoadError();

    // The desktop session ending and SIGTERM/SIGINT are the close request of the session ending.
    wl::app::onSessionEnd([] { wl::Form1::get().closeRequest(wl::unloadmode::AppWindows); });

    wl::Form1::get(); // start-up runs in the main window's load
    return QApplication::exec();
}
