// Not a test: draws the main window after listing a server's services, for the documentation.
//     xvfb-run ./console_main_window_shot docs/main-window.png

#include "startup/ConsoleFixture.h"

#include "platform/sim/DemoNetwork.h"

#include <QPixmap>
#include <cstdlib>

namespace wl::test {
namespace {

class MainWindowShot : public ConsoleFixture {};

TEST_F(MainWindowShot, ListedFileServer)
{
    // The picture's path comes from the environment. Without it the run stops before any window is
    // built.
    const char* target = std::getenv("WARDLINE_SHOT");
    ASSERT_NE(target, nullptr) << "set WARDLINE_SHOT to the picture's path";
    useNetwork(platform::demoNetwork("WARDSTATION"));
    // Both files have to exist before startProgram, so that the program can read them while
    // starting.
    writeFile("Computers", lines({"SRV-FILE01", "SRV-MAIL01"}));
    writeFile("Computerlist", lines({"SRV-FILE01\tmonitored", "SRV-MAIL01\tmonitored", "SRV-DB01", "SRV-WEB02",
                                     "NAS-STORE01", "WARDSTATION"}));
    Form1& f = startProgram();
    f.resize(1000, 560);
    // Selecting and then calling the handlers directly takes the place of real mouse input.
    f.ListView2->selectItem(1);
    f.ListView2_Click();
    f.Command2->click();
    const int row = f.ListView1->findItem("Server");
    f.ListView1->selectItem(row);
    f.ListView1_MouseDown(1, 0, 0, 0);
    f.ListView1_Click();
    // Lets timers due within 100 ms fire and pending events be handled, so the grab shows a
    // settled window.
    tp().timers().runFor(100);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.grab().save(QString::fromLocal8Bit(target)));
}

} // namespace
} // namespace wl::test
