// Takes the documentation's pictures of the servers pane and the open tray menu. Run it on an X display with
// a tray host (for example under xvfb-run with trayer on the top edge); it writes into the folder given.

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "console/Form1.h"
#include "platform/linux/QtTrayIcon.h"
#include "platform/scripted/TestPlatform.h"
#include "platform/sim/DemoNetwork.h"
#include "platform/sim/SimulatedPlatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Runs a nested event loop for ms milliseconds, so pending layout, paint and window events get
// handled; a plain sleep would leave them queued.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // Built before argc is checked because QApplication removes the options it recognises, leaving
    // the output folder as argv[1].
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: console_servers_screenshots <output folder>\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    // The data folder is temporary and is deleted when dir goes out of scope, so each run starts
    // from the same lists.
    wl::DataFolder::setProgramFolder(dir.path());
    write(dir.path() + "/Computers", "SRV-FILE01\r\nSRV-DB01\r\nSRV-WEB02\r\n");
    write(dir.path() + "/Computerlist",
          "WARDSTATION\r\nSRV-FILE01\tmonitored\r\nSRV-DB01\tmonitored\r\nSRV-WEB02\tmonitored\r\nNAS-STORE01\r\n");
    for (const char* server : {"SRV-FILE01", "SRV-DB01", "SRV-WEB02"})
        write(dir.path() + "/" + server, "Spooler;Spooler;Alert;;;;;\r\n[Properties:]\r\n[EOF]\r\n");

    wl::platform::TestPlatform tp;
    tp.msg().answerAll(wl::platform::mb::OK);
    wl::platform::SimulatedPlatform sim(wl::platform::demoNetwork("WARDSTATION"), tp.clock());
    wl::platform::SystemServices services;
    sim.fill(services);
    tp.setSystem(services);
    wl::platform::QtTrayIcon tray;
    // Only the tray is swapped for the real Qt one, since the second picture needs an icon in the
    // tray host. It is declared before scope and so outlives it.
    wl::platform::Platform shown = tp.installed();
    shown.ui.tray = &tray;
    const wl::platform::PlatformScope scope(shown);

    wl::Form1& f = wl::Form1::get();
    f.move(40, 60);
    // Select first: the click handlers take no argument naming a server.
    f.ListView2->selectItem(f.ListView2->findItem("SRV-DB01"));
    f.mnumaintenance_Click();
    f.ListView2->selectItem(f.ListView2->findItem("SRV-FILE01"));
    f.ListView2_Click();
    f.Command2_Click();
    settle(500);
    f.grab().save(out + "/servers-pane.png");

    // Hidden to the tray, with the tray menu open under the tray host.
    f.Command11_Click();
    f.Timer2_Timer();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget desktop(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    desktop.setStyleSheet("background: rgb(58, 110, 165);");
    desktop.setGeometry(screen);
    desktop.show();
    desktop.lower();
    settle(300);
    // popup() returns at once, where exec() would block until the menu closed and leave nothing to
    // grab.
    f.mnuPopUp->popup(QPoint(screen.right() - 200, 30));
    settle(800);
    // Grabs the screen, as the menu and tray are separate windows from the form. On a
    // 1280-pixel-wide screen right() is 1279, so the picture starts at x 859 and the menu was
    // requested at 1079.
    QGuiApplication::primaryScreen()->grabWindow(0, screen.right() - 420, 0, 420, 300).save(out + "/tray-menu.png");
    f.mnuPopUp->hide();
    return 0;
}
