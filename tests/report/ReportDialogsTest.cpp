/*
 * Works the filter window (Form6) and the automatic-export window (Form11) through their own
 * controls, then reads back what reached globals().settings and the report window's status label.
 * Answers for message boxes and folder dialogs are queued before the click that uses them. Both
 * windows are fetched with get(), and the difference between hidden and unloaded matters: Form6 is
 * hidden and keeps its boxes, while OK or Cancel in Form11 unloads it, so that the next get()
 * starts from the settings.
 */
#include "ReportFixture.h"

#include "report/Form11.h"
#include "report/Form6.h"

#include <QDir>
#include <QKeyEvent>

namespace wl::testing {
namespace {

class ReportDialogsTest : public ReportFixture {};

TEST_F(ReportDialogsTest, FilterApplyWritesTheRunningFormOfTheStatus)
{
    startWatching();
    Form9& r = showReport();
    r.mnustopreport_Click();
    r.mnufilter_Click();
    Form6& f = Form6::get();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Check1->isChecked() && f.Check2->isChecked() && f.Check3->isChecked());

    f.Check1->setChecked(false);
    f.Check2->setChecked(false);
    f.Command3->click();
    const SettingsValues& s = globals().settings;
    EXPECT_FALSE(s.reportrunning);
    EXPECT_FALSE(s.reportnotrunning);
    EXPECT_TRUE(s.reporterrors);
    // The label keeps the space in front of each word that drops out: all three words give one
    // space after "Filter:", without "running" there are two, and with "errors" alone three.
    EXPECT_EQ(r.Label4->text(), "Next at:  " + globals().report.nextreporttime + " Filter:   errors");
    EXPECT_TRUE(f.isVisible());

    // The next pass lists only failed checks: here none.
    r.ListView1->clearRows();
    r.mnustartreport_Click();
    // Five minutes is the interval in force here, so one pass falls due. The list was emptied
    // before it, so a count of 0 shows that the pass added nothing.
    tp().timers().runFor(5 * Minute);
    EXPECT_EQ(r.ListView1->count(), 0);
}

TEST_F(ReportDialogsTest, FilterCancelAppliesNothingAndKeepsTheBoxes)
{
    startWatching();
    // Form6 is opened directly, not from the report window's menu, so Form9 is still unloaded and
    // the test can see which button loads it.
    Form6& f = Form6::get();
    f.Show();
    f.Check1->setChecked(false);
    f.Command2->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(globals().settings.reportrunning);
    EXPECT_FALSE(DefaultInstance<Form9>::isLoaded());
    f.Show();
    EXPECT_FALSE(f.Check1->isChecked());

    // The box is still unticked from before the cancel, so this button applies that earlier choice
    // and hides the window.
    f.Command1->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(globals().settings.reportrunning);
    // isLoaded() has to be asked before Form9::get(), because get() loads the window itself.
    ASSERT_TRUE(DefaultInstance<Form9>::isLoaded()) << "writing the status loads the report window";
    EXPECT_EQ(Form9::get().Label4->text(),
              "Next at:  " + globals().report.nextreporttime + " Filter:  not running errors");
}

struct CountCase {
    const char* name;
    const char* typed;
    const char* shown;
    int maxLength;
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

// A lone "7" becomes 10, yet "9.5" stays as typed. Text that is no number, or a negative one, also
// becomes 10, and "123456" is cut to the upper limit, 10000. In the rows whose text has five or
// more characters the box's maxLength drops from 32767 to 5.
const CountCase CountCases[] = {
    {"Ordinary", "250", "250", 32767},   {"SingleDigit", "7", "10", 32767}, {"Empty", "", "10", 32767},
    {"Letters", "12ab", "10", 32767},    {"Negative", "-40", "10", 32767},  {"Fraction", "9.5", "9.5", 32767},
    {"SixDigits", "123456", "10000", 5}, {"Limit", "10000", "10000", 5},    {"FiveDigitsBelow", "9999.", "9999.", 5},
};

// The parameter comes in through WithParamInterface because the fixture already brings
// GoogleTest's Test base; TestWithParam would add a second one.
class CountRuleTest : public ReportDialogsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountRuleTest, CountBoxHoldsOnlyAllowedCounts)
{
    startWatching();
    globals().settings.autoexport = true;
    Form11& f = Form11::get();
    f.Text2->setText(GetParam().typed);
    EXPECT_EQ(f.Text2->Text(), GetParam().shown);
    EXPECT_EQ(f.Text2->text(), GetParam().shown) << "the box shows what it holds";
    EXPECT_EQ(f.Text2->maxLength(), GetParam().maxLength);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Typed, CountRuleTest, ::testing::ValuesIn(CountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportDialogsTest, AutomateShowsStoredValuesAndOkStoresThem)
{
    startWatching();
    SettingsValues& s = globals().settings;
    s.autoexport = true;
    s.autoexportoverwrite = true;
    s.autoexportcount.setText("4"); // an edited Settings file
    s.autoexportpath = "/exports/report.txt";
    Form9& r = showReport();
    r.mnuautomate_Click();
    Form11& f = Form11::get();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_EQ(f.Text1->Text(), "/exports/report.txt");
    // The stored "4" goes through the same rule as a typed single digit, so the box shows 10. OK
    // then stores that 10 over the 4.
    EXPECT_EQ(f.Text2->Text(), "10");
    EXPECT_TRUE(f.Text1->isEnabled() && f.Command1->isEnabled() && f.Option1->isEnabled());

    // Option1 is the opposite choice to Option2, which stood for overwriting, so OK must turn
    // autoexportoverwrite off.
    f.Option1->click();
    f.Command2->click();
    EXPECT_FALSE(DefaultInstance<Form11>::isLoaded());
    EXPECT_TRUE(s.autoexport);
    EXPECT_FALSE(s.autoexportoverwrite);
    EXPECT_EQ(s.autoexportcount.text(), "10");
    EXPECT_EQ(s.autoexportpath, "/exports/report.txt");
}

TEST_F(ReportDialogsTest, UntickedAutomateStoresOffAndShowsItSoNextTime)
{
    startWatching();
    SettingsValues& s = globals().settings;
    s.autoexport = true;
    s.autoexportcount.setText("500");
    s.autoexportpath = "/exports/report.txt";
    Form11& f = Form11::get();
    f.Show();

    // Unticking and ticking again restores the stored values.
    f.Check1->click();
    // Unticking changes the window only: the path box is emptied and the count box falls back to
    // 10, while the settings still hold the path and 500 for the next tick to bring back.
    EXPECT_EQ(f.Text1->Text(), "");
    EXPECT_EQ(f.Text2->Text(), "10");
    EXPECT_FALSE(f.Text1->isEnabled() || f.Text2->isEnabled() || f.Option1->isEnabled() || f.Command1->isEnabled());
    f.Check1->click();
    EXPECT_EQ(f.Text1->Text(), "/exports/report.txt");
    EXPECT_EQ(f.Text2->Text(), "500");

    // This third click leaves the box unticked, so OK stores what the window now shows: an empty
    // path and 10, not 500.
    f.Check1->click();
    f.Command2->click();
    EXPECT_FALSE(s.autoexport);
    EXPECT_EQ(s.autoexportpath, "");
    EXPECT_EQ(s.autoexportcount.text(), "10");

    Form11& again = Form11::get();
    again.Show();
    EXPECT_FALSE(again.Check1->isChecked());
    EXPECT_FALSE(again.Text1->isEnabled());
    EXPECT_EQ(again.Text2->Text(), "10");
}

TEST_F(ReportDialogsTest, AutomateOkRefusesAMissingPathOrCount)
{
    startWatching();
    globals().settings.autoexport = true;
    globals().settings.autoexportpath = "";
    Form11& f = Form11::get();
    f.Show();
    tp().msg().expect("Please enter valid path and filename !", platform::mb::OK);
    f.Command2->click();
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Information);
    // A refused OK leaves the window open, so the path can still be entered.
    EXPECT_TRUE(f.isVisible());

    // Cancel stores nothing.
    f.Text1->setText("/x/y.txt");
    f.Command3->click();
    EXPECT_FALSE(DefaultInstance<Form11>::isLoaded());
    EXPECT_EQ(globals().settings.autoexportpath, "");
}

TEST_F(ReportDialogsTest, BrowsePutsTheFolderAndASeparatorIntoThePath)
{
    startWatching();
    globals().settings.autoexport = true;
    Form11& f = Form11::get();
    f.Show();
    EXPECT_EQ(f.defaultButton(), f.Command2);

    // An empty answer stands for a cancelled folder dialog, which must leave the path as it was.
    tp().dialogs().queueFolder(std::nullopt);
    f.Command1->click();
    EXPECT_EQ(f.Text1->Text(), globals().settings.autoexportpath);

    // With the system's separators (on Windows "\\"), whichever the dialog gives.
    tp().dialogs().queueFolder(QString("C:/srv/exports"));
    f.Command1->click();
    EXPECT_EQ(tp().dialogs().calls().back().title, "Choose Folder:");
    EXPECT_EQ(f.Text1->Text(), QDir::toNativeSeparators("C:/srv/exports/"));
    // Browsing moves the default button from OK to Browse..., which is why the Enter key below
    // opens the folder dialog again instead of storing the settings.
    EXPECT_EQ(f.defaultButton(), f.Command1);

    // The separator is added even to a folder that already ends in one, so the root "/" becomes
    // "//".
    tp().dialogs().queueFolder(QString("/"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    EXPECT_EQ(f.Text1->Text(), QDir::toNativeSeparators("//")) << "Enter runs Browse... again";
}

} // namespace
} // namespace wl::testing
