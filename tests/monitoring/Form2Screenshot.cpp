// Not a test: shows the setup window as start-up leaves it on the demo network and saves a picture of it.
// Run under a display (xvfb-run) to refresh docs/form2-setup.png.

#include "monitoring/MonitoringFixture.h"

#include "platform/sim/DemoNetwork.h"

#include <QApplication>

namespace wl::testing {
namespace {

class Form2Screenshot : public MonitoringFixture {};

TEST_F(Form2Screenshot, SetupWindow)
{
    useNetwork(platform::demoNetwork("WARDSTATION"));
    writeFile("Interval", "45\r\n");
    writeFile("Computerlist", "WARDSTATION\r\n");
    Form1& main = start();
    tp().msg().answerAll();
    main.Text1->setText("WARDSTATION");
    main.Command2_Click(); // the local computer's services fill the window's list too

    Form2& setup = Form2::get();
    setup.Label6->setText("WARDSTATION");
    setup.List7->AddItem("Alert");
    setup.List7->AddItem("Net Message Send to: OPERATOR");
    setup.Show();
    setup.resize(720, 440);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(setup.grab().save(WARDLINE_DOCS_DIR "/form2-setup.png"));
}

} // namespace
} // namespace wl::testing
