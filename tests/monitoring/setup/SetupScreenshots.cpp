// Not a test: shows the setup windows on the demo network and saves a picture of each. Run under a display
// (xvfb-run) to refresh docs/form2-monitoring-setup.png, docs/form3-setup-alert.png and
// docs/form10-server-properties.png.

#include "SetupFixture.h"

#include "platform/sim/DemoNetwork.h"

#include <QApplication>

namespace wl::testing {
namespace {

// Seeds one server's file on the demo network, then drives the setup, alert and properties windows
// through their own click handlers and saves a picture of each. The alert window is opened from
// the setup window, so the setup picture is taken first. The setup window is then left before the
// properties window is opened from the servers pane. Nothing is compared with a reference picture;
// a failure means that a step or the saving of a picture failed.
class SetupScreenshots : public SetupFixture {
protected:
    static void settle()
    {
        // Handling an event can post new ones, such as a layout request that leads to a paint, so
        // one pass may not be enough. The fixed count keeps the wait bounded.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

TEST_F(SetupScreenshots, SetupWindows)
{
    useNetwork(platform::demoNetwork("WARDSTATION"));
    // Each record is a display name, a key name and five action slots, each field ended by a
    // semicolon. The spooler record fills three slots and leaves two empty.
    writeFile("SRV-FILE01", lines(QStringList{"Print Spooler;Spooler;Alert;Net Message Send to: OPERATOR;"
                                              "Send Email to: ops@example.com;;;",
                                              "Distributed File System;Dfs;Restart Service;;;;;",
                                              "Server;LanmanServer;Alert;;;;;",
                                              "[Properties:]",
                                              "[Servername / Alias:]",
                                              "FILE01 / Fileserver",
                                              "[IP Address / Subnet:]",
                                              "10.20.0.11 / 255.255.255.0",
                                              "[Role / Priority:]",
                                              "File and print / high",
                                              "[Location / Department:]",
                                              "Room 1.12 / IT Operations",
                                              "[Responsibles / Contact:]",
                                              "J. Smith, ext. 4711",
                                              "Operations desk, ext. 4700",
                                              "[Action list for monitoring staff]",
                                              "1. Restart the print spooler",
                                              "2. Call J. Smith",
                                              "[Remarks / Comments:]",
                                              "Backup runs nightly at 01:00",
                                              "[EOF]"}));
    startWithPane({"SRV-FILE01", "SRV-MAIL01"}, {"SRV-FILE01"});
    tp().msg().answerAll();

    Form2& setup = openFor("SRV-FILE01");
    click(setup.List2, 0);
    setup.resize(900, 440);
    // Events must run between the resize and the grab, or the picture could show the layout from
    // before it.
    settle();
    ASSERT_TRUE(setup.grab().save(WARDLINE_DOCS_DIR "/form2-monitoring-setup.png"));

    click(setup.List2, 0);
    setup.Command7_Click();
    Form3& alert = Form3::get();
    alert.Combo1->setListIndex(4);
    alert.Text3->setText("OPERATOR");
    settle();
    ASSERT_TRUE(alert.grab().save(WARDLINE_DOCS_DIR "/form3-setup-alert.png"));
    alert.Command2_Click();
    // Command4 closes the setup window without writing, so the server file is still as seeded
    // above when the properties window opens.
    setup.Command4_Click();

    selectServer("SRV-FILE01");
    Form1::get().mnuproperties_Click();
    Form10& properties = Form10::get();
    settle();
    ASSERT_TRUE(properties.grab().save(WARDLINE_DOCS_DIR "/form10-server-properties.png"));
}

} // namespace
} // namespace wl::testing
