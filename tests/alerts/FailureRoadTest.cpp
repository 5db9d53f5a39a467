// A failed service on the demo network, from the scheduled check through every action to the pop-up and
// back to the service in the main window.

#include "AlertsFixture.h"

#include "alerts/Form4.h"
#include "platform/sim/DemoNetwork.h"

namespace wl::testing {
namespace {

class FailureRoadTest : public AlertsFixture {
protected:
    void SetUp() override
    {
        AlertsFixture::SetUp();
        setNetwork(platform::demoNetwork("WARDSTATION"));
    }

    static void setCheck(const QString& server, const QString& key, const QStringList& actions)
    {
        CheckContext& c = globals().check;
        c.checkserver = server;
        c.checkservicekey = key;
        // One loop writes all five slots through these pointers. Slots past the end of the list
        // are emptied, so {"Alert"} leaves action2 to action5 blank and nothing of an earlier
        // check in the same test stays behind.
        QString* slot[] = {&c.action1, &c.action2, &c.action3, &c.action4, &c.action5};
        for (int i = 0; i < 5; ++i)
            *slot[i] = i < actions.size() ? actions[i] : QString();
    }

    std::uint32_t state(const char* server, const char* key)
    {
        auto* computer = sim().network().findComputer(server);
        // Both lookups are dereferenced at once, so the server and the key must exist in the
        // simulated network.
        return sim().network().service(*computer, *platform::SimulatedNetwork::findService(*computer, key)).state;
    }
};

TEST_F(FailureRoadTest, EveryActionRunsInSlotOrderAndLogsItsResult)
{
    writeFile("Computerlist", "WARDSTATION\r\nSRV-FILE01\tmonitored\r\n");
    Form1& main = start();
    std::uint32_t stateInRestart = 0;
    // Takes the service's state at the first event pump that finds the alert done. The value is
    // non-zero from then on, so later pumps do not overwrite it.
    tp().events().setHook([&](int) {
        if (stateInRestart == 0 && globals().results.alertresult == "Alert activated")
            stateInRestart = state("SRV-FILE01", "Dfs");
    });
    setCheck("SRV-FILE01", "Dfs",
             {"Alert", "Play Sound: C:\\Sounds\\siren.wav", "Restart Service", "Start program: C:\\Tools\\pager.exe",
              "Net Message Send to: OPERATOR"});

    main.monitorservice("Dfs");

    // One line for the failure and one for each of the five slots make six.
    const QStringList lines = newLogLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith("\tSRV-FILE01\tDfs\tStopped")) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1),
              (QStringList{"Alert activated", "Play Sound C:\\Sounds\\siren.wav successfully",
                           "Attemp to restart service : Dfs Successfull", "Program started: C:\\Tools\\pager.exe",
                           "The Net Message was successfully sent to OPERATOR."}));

    EXPECT_TRUE(main.Timer6->Enabled()) << "the alarm sounds";
    EXPECT_EQ(tp().sound().playing(), std::optional<std::string>("C:\\Sounds\\siren.wav"));
    EXPECT_EQ(stateInRestart, win32::SERVICE_START_PENDING) << "the service comes back through Being Started";
    EXPECT_EQ(state("SRV-FILE01", "Dfs"), win32::SERVICE_RUNNING);
    ASSERT_FALSE(tp().shell().calls().empty());
    EXPECT_EQ(tp().shell().calls().back().file, "C:\\Tools\\pager.exe");
    ASSERT_EQ(sim().sentMessages().size(), 1u);
    // The message carries the state the check found, although the restart in the third slot has
    // the service running by the end.
    EXPECT_EQ(sim().sentMessages()[0].text, "Wardline:  On  SRV-FILE01  the service Dfs is Stopped");
    EXPECT_EQ(sim().openHandleCount(), 0u);

    // The pop-up lists the failure and leads back to the service.
    Form4& popup = Form4::get();
    EXPECT_TRUE(popup.isVisible());
    ASSERT_EQ(popup.ListView1->count(), 1);
    EXPECT_EQ(popup.ListView1->subItem(1, 3), "Dfs");
    EXPECT_EQ(popup.ListView1->subItemColor(1, 3), Form4::red());
    // Another server is put in the box first, so SRV-FILE01 below can only come from the hand-off.
    main.Text1->setText("WARDSTATION");
    popup.ListView1->selectItem(1);
    popup.ListView1_DblClick();
    EXPECT_EQ(main.Text1->Text(), "SRV-FILE01");
    EXPECT_EQ(main.Text3->Text(), "Dfs");
    // The details are read afresh: the service runs again after its restart, whatever the failure
    // row says.
    EXPECT_EQ(main.Text4->Text(), "Running");
    EXPECT_EQ(sim().openHandleCount(), 0u);

    popup.Command3->click();
    EXPECT_FALSE(main.Timer6->Enabled());
    EXPECT_EQ(tp().sound().playing(), std::nullopt);
}

TEST_F(FailureRoadTest, WithoutAutomaticPopUpTheRowIsStillAdded)
{
    Form1& main = start();
    globals().settings.autopopup = false;
    // Hidden beforehand, so a visible pop-up after the check could only have been opened by that
    // check.
    Form4::get().Hide();
    setCheck("WARDSTATION", "W32Time", {"Alert"});

    main.monitorservice("W32Time");

    EXPECT_FALSE(Form4::get().isVisible());
    ASSERT_EQ(Form4::get().ListView1->count(), 1);
    EXPECT_EQ(Form4::get().ListView1->subItem(1, 3), "W32Time");
    EXPECT_TRUE(main.Timer6->Enabled());
}

TEST_F(FailureRoadTest, CloseKeepsEarlierRowsForTheNextFailureWhileTheCloseBoxDropsThem)
{
    Form1& main = start();
    // Even with all five action slots empty, a failed check adds its row.
    setCheck("WARDSTATION", "W32Time", {});
    main.monitorservice("W32Time");
    Form4::get().Command1->click();

    setCheck("WARDSTATION", "Alerter", {});
    main.monitorservice("Alerter");
    EXPECT_TRUE(Form4::get().isVisible());
    EXPECT_EQ(Form4::get().ListView1->count(), 2);

    // close() takes the close-box road and unloads the form, while Command1 above only hid it. The
    // next check therefore fills a new list, and the count is 1 rather than 3.
    Form4::get().close();
    setCheck("SRV-FILE01", "Dfs", {});
    main.monitorservice("Dfs");
    EXPECT_TRUE(Form4::get().isVisible());
    ASSERT_EQ(Form4::get().ListView1->count(), 1);
    EXPECT_EQ(Form4::get().ListView1->subItem(1, 3), "Dfs");
}

} // namespace
} // namespace wl::testing
