// Not a test: shows the pop-up after three failed checks on the demo network and saves a picture of it.
// Run under a display (xvfb-run) to refresh docs/form4-failures.png.

#include "AlertsFixture.h"

#include "alerts/Form4.h"
#include "platform/sim/DemoNetwork.h"
#include "support/Waiting.h"

#include <QApplication>

namespace wl::testing {
namespace {

class Form4Screenshot : public AlertsFixture {};

TEST_F(Form4Screenshot, FailedServices)
{
    setNetwork(platform::demoNetwork("WARDSTATION"));
    Form1& main = start();
    tp().msg().answerAll();

    struct Failure {
        const char* server;
        const char* service;
        const char* action1;
        const char* action2;
    };
    const Failure failures[] = {
        {"SRV-FILE01", "Dfs", "Alert", "Net Message Send to: OPERATOR"},
        {"WARDSTATION", "W32Time", "Play Sound: C:\\Sounds\\siren.wav", ""},
        {"WARDSTATION", "Alerter", "Restart Service", "Alert"},
    };
    for (const Failure& f : failures) {
        CheckContext& c = globals().check;
        c.checkserver = f.server;
        c.checkservicekey = f.service;
        c.action1 = f.action1;
        c.action2 = f.action2;
        c.action3 = c.action4 = c.action5 = "";
        main.monitorservice(f.service);
    }
    main.Command12_Click();

    Form4& popup = Form4::get();
    popup.Label2->setText("Failed Services :");
    popup.Label1->setText("Next scan at :  09:30:00");
    popup.Show();
    popup.resize(980, 360);
    // Rows added while the list shows go in as a batch, drawn once the batch's timer has run out.
    ASSERT_TRUE(waitUntil([&] { return popup.ListView1->updatesEnabled(); }));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(popup.grab().save(WARDLINE_DOCS_DIR "/form4-failures.png"));
}

} // namespace
} // namespace wl::testing
