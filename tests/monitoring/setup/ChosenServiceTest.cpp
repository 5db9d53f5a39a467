// Which service a watched record is made of, however the user chose it: mouse clicks, a right click with the
// services list's menu, arrow keys, a double click, and listings that refill the services list while the setup
// window is open. All choices here are real mouse and key events sent to the widgets.

#include "SetupFixture.h"

#include <functional>

namespace wl::testing {
namespace {

class ChosenServiceTest : public SetupFixture {
protected:
    // Composes the single action "Alert" in the Setup Alert window and presses its OK, then the setup window's.
    void alertThenOk()
    {
        Form3& alert = Form3::get();
        ASSERT_TRUE(alert.isVisible());
        alert.Combo1->setListIndex(0);
        mouseOn(alert.Command4);
        mouseOn(alert.Command1);
        ASSERT_FALSE(alert.isVisible());
        mouseOn(Form2::get().Command3);
    }
};

struct ChoiceCase {
    const char* name;
    // Chooses a service in the open setup window of SRV-A and adds it, as the user does.
    std::function<void(Form2&, platform::TestPlatform&)> choose;
    const char* record;
};

const ChoiceCase ChoiceCases[] = {
    {"Click",
     [](Form2& s, platform::TestPlatform&) {
         mouseOn(s.ListView1, "Fax Service");
         mouseOn(s.Command1);
     },
     "Fax Service;Fax;Alert;;;;;"},
    {"ClickThenRightClickMenu",
     [](Form2& s, platform::TestPlatform& tp) {
         mouseOn(s.ListView1, "Dfs Service");
         tp.dialogs().queuePopup("Add to Monitor...");
         mouseOn(s.ListView1, "Fax Service", Qt::RightButton);
     },
     "Fax Service;Fax;Alert;;;;;"},
    {"ClickThenArrowDown",
     [](Form2& s, platform::TestPlatform&) {
         mouseOn(s.ListView1, "Dfs Service");
         press(s.ListView1, Qt::Key_Down);
         press(s.ListView1, Qt::Key_Down);
         mouseOn(s.Command1);
     },
     "Odd Service;Odd;Alert;;;;;"},
    {"ClickThenArrowUp",
     [](Form2& s, platform::TestPlatform&) {
         mouseOn(s.ListView1, "Spooler Service");
         press(s.ListView1, Qt::Key_Up);
         mouseOn(s.Command1);
     },
     "Odd Service;Odd;Alert;;;;;"},
    {"DoubleClick",
     [](Form2& s, platform::TestPlatform&) {
         const int row = s.ListView1->findItem("Dfs Service");
         QTreeWidgetItem* item = s.ListView1->topLevelItem(row - 1);
         QTest::mouseDClick(s.ListView1->viewport(), Qt::LeftButton, {}, s.ListView1->visualItemRect(item).center());
     },
     "Dfs Service;Dfs;Alert;;;;;"},
    {"ActiveListingRefillsTheListThenClick",
     [](Form2& s, platform::TestPlatform&) {
         mouseOn(s.ListView1, "Spooler Service");
         // The main window lists only the active services: the setup window's list shrinks under the choice.
         mouseOn(Form1::get().Command6);
         ASSERT_EQ(s.ListView1->findItem("Dfs Service"), 0);
         mouseOn(s.ListView1, "Fax Service");
         mouseOn(s.Command1);
     },
     "Fax Service;Fax;Alert;;;;;"},
    {"ListingOfAnotherServerLeavesTheList",
     [](Form2& s, platform::TestPlatform&) {
         mouseOn(s.ListView1, "Fax Service");
         Form1& f = Form1::get();
         mouseOn(f.ListView2, "SRV-B");
         mouseOn(f.Command2);
         ASSERT_EQ(f.Label1->text(), "All Registered Services on : SRV-B");
         s.Show();
         EXPECT_EQ(s.Label1->text(), "All Registered Services on : SRV-A");
         EXPECT_EQ(s.ListView1->findItem("W3SVC Service"), 0);
         mouseOn(s.Command1);
     },
     "Fax Service;Fax;Alert;;;;;"},
};

class ChoiceTest : public ChosenServiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, RecordPairsTheNameAndKeyOfTheChosenService)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    ASSERT_TRUE(s.isVisible());
    GetParam().choose(s, tp());
    alertThenOk();
    EXPECT_EQ(fileLines("SRV-A"), QStringList{GetParam().record} + templateLines());
}

INSTANTIATE_TEST_SUITE_P(Ways, ChoiceTest, ::testing::ValuesIn(ChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChosenServiceTest, ARefillTakesTheChoiceAway)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    mouseOn(s.ListView1, "Spooler Service");
    EXPECT_EQ(s.List6->Text(), "Spooler");
    mouseOn(Form1::get().Command6);
    EXPECT_EQ(s.List6->ListIndex(), -1);
    tp().msg().expect(SelectService, platform::mb::OK);
    mouseOn(s.Command1);
    EXPECT_FALSE(Form3::get().isVisible());
    // The hidden lists stay parallel to the refilled list.
    ASSERT_EQ(s.List6->ListCount(), s.ListView1->count());
    for (int i = 1; i <= s.ListView1->count(); ++i) {
        EXPECT_EQ(s.List1->List(i - 1), s.ListView1->text(i));
        EXPECT_EQ(s.List6->List(i - 1) + " Service", s.ListView1->text(i));
        EXPECT_EQ(s.serviceKey(i), s.List6->List(i - 1));
    }
}

TEST_F(ChosenServiceTest, MonitorServiceTakesTheRowTheMenuWasOpenedOn)
{
    Form1& f = startWithPane();
    mouseOn(f.ListView2, "SRV-A");
    mouseOn(f.Command2);
    mouseOn(f.ListView1, "Dfs Service");
    tp().dialogs().queuePopup("Monitor Service");
    mouseOn(f.ListView1, "Fax Service", Qt::RightButton);

    Form2& s = Form2::get();
    ASSERT_TRUE(s.isVisible());
    EXPECT_EQ(Form3::get().Frame1->title(), "Monitoring Options for Service : Fax Service");
    EXPECT_EQ(s.ListView1->text(s.chosenService()), "Fax Service");
    alertThenOk();
    EXPECT_EQ(fileLines("SRV-A"), QStringList{"Fax Service;Fax;Alert;;;;;"} + templateLines());
}

TEST_F(ChosenServiceTest, ActionListFollowsTheWatchedListByMouseAndKeys)
{
    startWithPane();
    writeFile("SRV-A", lines(QStringList{"Spooler Service;Spooler;Alert;;;;;",
                                         "Dfs Service;Dfs;Restart Service;Net Message Send to: OPERATOR;;;;",
                                         "Fax Service;Fax;Play Sound: a.wav;;;;;"} +
                             templateLines()));
    Form2& s = openFor("SRV-A");
    EXPECT_EQ(rows(s.List7), QStringList{Hint});
    mouseOn(s.List2, 0);
    EXPECT_EQ(rows(s.List7), (QStringList{"Alert", "", "", "", ""}));
    press(s.List2, Qt::Key_Down);
    EXPECT_EQ(rows(s.List7), (QStringList{"Restart Service", "Net Message Send to: OPERATOR", "", "", ""}));
    press(s.List2, Qt::Key_End);
    EXPECT_EQ(rows(s.List7), (QStringList{"Play Sound: a.wav", "", "", "", ""}));
    press(s.List2, Qt::Key_Up);
    EXPECT_EQ(rows(s.List7), (QStringList{"Restart Service", "Net Message Send to: OPERATOR", "", "", ""}));

    // Edit opens for the row the keys moved to.
    mouseOn(s.Command7);
    EXPECT_EQ(Form3::get().Frame1->title(), "Monitoring Options for Service : Dfs Service");
    EXPECT_EQ(rows(Form3::get().List1), (QStringList{"Restart Service", "Net Message Send to: OPERATOR"}));
}

} // namespace
} // namespace wl::testing
