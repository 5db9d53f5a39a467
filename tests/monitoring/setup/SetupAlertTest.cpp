// The Setup Alert window: the kind rules, composing, removing and moving action rows, browsing, the test net
// send, its OK in both modes, and the services pane's "Monitor Service".

#include "SetupFixture.h"

#include "alerts/Dialog.h"

#include <QDir>

namespace wl::testing {
namespace {

// Kept as name strings because base() returns the same form, so a failed comparison prints a
// readable colour.
const QString Grey = Dialog::grey().name();
const QString White = Dialog::white().name();

class SetupAlertTest : public SetupFixture {
protected:
    // Gives the window without showing it. Handlers can be called on it as it is; the tests that
    // depend on focus or on visibility call Show themselves.
    Form3& alert()
    {
        startWithPane();
        return Form3::get();
    }

    // The background colour is how a disabled box is told apart on screen, so the tests check it
    // together with the enabled state.
    static QString base(const TextBox* box) { return box->palette().color(QPalette::Base).name(); }

    // Chooses the kind (0-based entry of the chooser), fills the boxes and presses "&Add to action list".
    static void add(int kind, const QString& argument = {})
    {
        Form3& a = Form3::get();
        // The kind has to be set before the boxes are filled, because choosing it enables the
        // matching box and empties the others. A text set earlier could be wiped.
        a.Combo1->setListIndex(kind);
        // Asking which box is enabled lets one argument serve whichever kind was chosen. For Alert
        // and Restart Service no box is enabled and the argument is ignored.
        if (a.Text1->isEnabled())
            a.Text1->setText(argument);
        if (a.Text3->isEnabled())
            a.Text3->setText(argument);
        if (a.Text2->isEnabled())
            a.Text2->setText(argument);
        a.Command4_Click();
    }
};

// The values are passed to setListIndex as they are, so their order has to follow the chooser's
// entries: Alert is 0 and StartProgram is 5. The next test pins the texts in that same order.
enum Kind { Alert, PlaySound, RestartService, SendEmail, NetSend, StartProgram };

TEST_F(SetupAlertTest, LoadsWithAlertChosenAndEveryBoxOff)
{
    Form3& a = alert();
    EXPECT_EQ(a.windowTitle(), "Setup Alert");
    EXPECT_EQ(a.Frame1->title(), "Monitoring Options :");
    QStringList kinds;
    for (int i = 0; i < a.Combo1->ListCount(); ++i)
        kinds << a.Combo1->List(i);
    EXPECT_EQ(kinds, (QStringList{"Alert", "Play Sound:", "Restart Service",
                                  "Send Email to:", "Net Message Send to:", "Start program:"}));
    EXPECT_EQ(a.Combo1->Text(), "Alert");
    for (TextBox* box : {a.Text1, a.Text2, a.Text3}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(base(box), Grey);
    }
    EXPECT_FALSE(a.Command3->isEnabled());
    EXPECT_FALSE(a.Command8->isEnabled());
    a.Show();
    EXPECT_TRUE(a.Command4->isDefault());
}

// The flags say which box the kind enables. No case sets more than one, and two kinds share the
// path box.
struct KindCase {
    const char* name;
    int kind;
    bool email, recipient, path;
};

const KindCase KindCases[] = {
    {"Alert", Alert, false, false, false},
    {"PlaySound", PlaySound, false, false, true},
    {"RestartService", RestartService, false, false, false},
    {"SendEmail", SendEmail, true, false, false},
    {"NetSend", NetSend, false, true, false},
    {"StartProgram", StartProgram, false, false, true},
};

class KindRulesTest : public SetupAlertTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindRulesTest, EnablesOnlyTheMatchingBoxAndEmptiesTheOthers)
{
    Form3& a = alert();
    const KindCase& c = GetParam();
    // The path box filled under the other path kind: a path kind keeps the text, any other empties it.
    a.Combo1->setListIndex(c.kind == PlaySound ? StartProgram : PlaySound);
    a.Text2->setText("kept");
    a.Combo1->setListIndex(c.kind);

    // The type is spelled out once; the braces that follow take it from the first element.
    for (auto [box, on] : {std::pair{a.Text1, c.email}, {a.Text3, c.recipient}, {a.Text2, c.path}}) {
        EXPECT_EQ(box->isEnabled(), on);
        EXPECT_EQ(base(box), on ? White : Grey);
    }
    // The buttons follow their boxes: the test send needs a recipient, and browsing makes sense
    // just for a path.
    EXPECT_EQ(a.Command8->isEnabled(), c.recipient);
    EXPECT_EQ(a.Command3->isEnabled(), c.path);
    EXPECT_EQ(a.Text2->Text(), c.path ? "kept" : "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindRulesTest, ::testing::ValuesIn(KindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows put in the list beforehand, one press of Add, and the rows and the message expected
// after it.
struct AddCase {
    const char* name;
    QStringList before;
    int kind;
    const char* argument;
    const char* message; // null: no message
    QStringList after;
};

// Several rules meet here. Five rows fill the list, and a further Add is ignored without a
// message. The duplicate check for Alert ignores letter case and looks inside the rows, so
// "ALERTS@x" already counts as a match. A sound needs no path, while a program does. Semicolons
// and control characters are refused because a record is one line with its fields split at
// semicolons. Commas are refused in an email address but accepted for a net send.
const AddCase AddCases[] = {
    {"Alert", {}, Alert, "", nullptr, {"Alert"}},
    {"RestartService", {"Alert"}, RestartService, "", nullptr, {"Alert", "Restart Service"}},
    {"SoundWithoutPath", {}, PlaySound, "", nullptr, {"Play Sound: "}},
    {"EmailKeepsLeadingBlank", {}, SendEmail, " ops@example.com", nullptr, {"Send Email to:  ops@example.com"}},
    {"NetSend", {}, NetSend, "OPERATOR", nullptr, {"Net Message Send to: OPERATOR"}},
    {"Program", {}, StartProgram, "C:\\p.exe", nullptr, {"Start program: C:\\p.exe"}},
    {"FullListDoesNothing", {"a", "b", "c", "d", "e"}, Alert, "", nullptr, {"a", "b", "c", "d", "e"}},
    {"AlertTwice", {"Alert"}, Alert, "", "Item already exists          ", {"Alert"}},
    {"AlertInsideAnAddress",
     {"Send Email to: ALERTS@x"},
     Alert,
     "",
     "Item already exists          ",
     {"Send Email to: ALERTS@x"}},
    {"EmailWithoutAddress", {}, SendEmail, "", "No Valid Email Address !", {}},
    {"NetSendWithoutRecipient", {}, NetSend, "", "No Valid Net Message Recipient !", {}},
    {"ProgramWithoutPath", {}, StartProgram, "", "  No Valid Program !", {}},
    {"SemicolonInArgument", {}, NetSend, "OPS;ADMIN", "An action can not hold the character ; !", {}},
    {"LineBreakInArgument", {}, StartProgram, "C:\\p.exe\r\nOPS", "An action can not hold a control character !", {}},
    {"TabInArgument", {}, NetSend, "OPS\tADMIN", "An action can not hold a control character !", {}},
    {"SecondAddressInEmail", {}, SendEmail, "a@x>, <evil@y", "An email address can not hold the characters < > and , !", {}},
    {"CommaInEmail", {}, SendEmail, "ops@x,evil@y", "An email address can not hold the characters < > and , !", {}},
    {"AngleInEmail", {}, SendEmail, "<ops@x>", "An email address can not hold the characters < > and , !", {}},
    {"CommaInNetSend", {}, NetSend, "OPS,ADMIN", nullptr, {"Net Message Send to: OPS,ADMIN"}},
};

class AddActionTest : public SetupAlertTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddActionTest, AddsTheComposedRowOrRefuses)
{
    Form3& a = alert();
    // Mail settings have to exist, or an email row would open the options window in place of being
    // added.
    writeFile("MailProfile", "Operations\r\n");
    // The rows go straight into the list, past the checks of Add, which is why the full list can
    // be made of plain letters.
    for (const QString& row : GetParam().before)
        a.List1->AddItem(row);
    // The answer has to be queued before the press, since the message box comes up inside the
    // handler.
    if (GetParam().message)
        tp().msg().expect(GetParam().message, platform::mb::OK);
    add(GetParam().kind, GetParam().argument);
    EXPECT_EQ(rows(a.List1), GetParam().after);
    // The count also catches a refusal that shows a second box, and a message in a case that
    // should have none.
    EXPECT_EQ(tp().msg().boxes().size(), GetParam().message ? 1u : 0u);
    for (const auto& box : tp().msg().boxes()) {
        EXPECT_EQ(box.style, platform::mb::Information);
        EXPECT_EQ(box.title, "Wardline");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, AddActionTest, ::testing::ValuesIn(AddCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupAlertTest, EnterAddsTheRowUnlessAnotherButtonHasTheFocus)
{
    Form3& a = alert();
    a.Show();
    a.Combo1->setFocus();
    press(a.Combo1, Qt::Key_Return);
    EXPECT_EQ(rows(a.List1), QStringList{"Alert"});

    // The chooser still has the focus after the first Enter; moving it to the path box shows that
    // Enter also adds from a text box.
    a.Combo1->setListIndex(PlaySound);
    a.Text2->setText("a.wav");
    a.Text2->setFocus();
    // Key_Enter is the keypad's key, distinct from Key_Return in Qt, so both have to reach the Add
    // button.
    press(a.Text2, Qt::Key_Enter);
    EXPECT_EQ(rows(a.List1), (QStringList{"Alert", "Play Sound: a.wav"}));

    // A focused button is the one Enter presses.
    click(a.List1, 1);
    a.Command6->setFocus();
    press(a.Command6, Qt::Key_Return);
    EXPECT_EQ(rows(a.List1), (QStringList{"Play Sound: a.wav", "Alert"}));
    // The second focused button closes the window, so here too Enter must not fall through to Add.
    a.Command2->setFocus();
    press(a.Command2, Qt::Key_Return);
    EXPECT_FALSE(a.isVisible());
}

TEST_F(SetupAlertTest, EmailWithoutMailSettingsOpensTheOptionsWindow)
{
    Form3& a = alert();
    // Nothing is added on this try: the action is dropped and the options window opens, so the
    // user has to press Add again once the settings are there.
    add(SendEmail, "ops@example.com");
    EXPECT_EQ(a.List1->ListCount(), 0);
    EXPECT_TRUE(Dialog::get().isVisible());

    // The settings are looked up at the time of the press, so a file written between two presses
    // counts at once. This file does as well as the MailProfile file used by the Add cases.
    writeFile("SMTPServer", "mail.example.com\r\n25\r\nwardline@example.com\r\n");
    add(SendEmail, "ops@example.com");
    EXPECT_EQ(rows(a.List1), QStringList{"Send Email to: ops@example.com"});
}

TEST_F(SetupAlertTest, OptionsWindowCancelHidesThisWindowToo)
{
    Form3& a = alert();
    a.Show();
    // The options window is opened directly and not through a refused email row; its Cancel hides
    // the Setup Alert window all the same.
    Dialog::get().Show();
    Dialog::get().CancelButton_Click();
    EXPECT_FALSE(a.isVisible());
}

TEST_F(SetupAlertTest, RemoveUpDownNeedASelectedRow)
{
    Form3& a = alert();
    using Press = void (Form3::*)();
    // With an empty list the three buttons report the missing actions and do not mention the
    // selection, so the check for rows has to come before the check for a selected row.
    for (Press press : {&Form3::Command5_Click, &Form3::Command6_Click, &Form3::Command7_Click}) {
        tp().msg().expect("No Action listed!        ", platform::mb::OK);
        (a.*press)();
    }
    a.List1->AddItem("Alert");
    // The same presses again, now with a row that is not selected. The message changes and the row
    // stays untouched.
    for (Press press : {&Form3::Command5_Click, &Form3::Command6_Click, &Form3::Command7_Click}) {
        tp().msg().expect("Please select an Item!        ", platform::mb::OK);
        (a.*press)();
    }
    EXPECT_EQ(rows(a.List1), QStringList{"Alert"});
}

TEST_F(SetupAlertTest, MovesAndRemovesRows)
{
    Form3& a = alert();
    for (const char* row : {"Alert", "Restart Service", "Play Sound: a.wav"})
        a.List1->AddItem(row);

    click(a.List1, 0);
    // A move past either end is silent: no message is expected here, and the order stays as it
    // was.
    a.Command6_Click(); // first row up: nothing
    EXPECT_EQ(rows(a.List1), (QStringList{"Alert", "Restart Service", "Play Sound: a.wav"}));
    click(a.List1, 2);
    a.Command7_Click(); // last row down: nothing
    // There is no new click before this press: the move that did nothing left row 2 selected, so
    // "Play Sound: a.wav" goes up from row 2 to row 1.
    a.Command6_Click();
    EXPECT_EQ(rows(a.List1), (QStringList{"Alert", "Play Sound: a.wav", "Restart Service"}));
    // The moved row is not selected again.
    tp().msg().expect("Please select an Item!        ", platform::mb::OK);
    a.Command7_Click();
    // A real move drops the selection, so the row has to be clicked again. "Alert" then goes from
    // row 0 to row 1, which is the row removed next.
    click(a.List1, 0);
    a.Command7_Click();
    EXPECT_EQ(rows(a.List1), (QStringList{"Play Sound: a.wav", "Alert", "Restart Service"}));
    click(a.List1, 1);
    a.Command5_Click();
    EXPECT_EQ(rows(a.List1), (QStringList{"Play Sound: a.wav", "Restart Service"}));
    // Removing a row leaves nothing selected, so a second press cannot remove the row that moved
    // up into its place.
    EXPECT_EQ(a.List1->ListIndex(), -1);
}

TEST_F(SetupAlertTest, BrowseFillsThePathBox)
{
    Form3& a = alert();
    a.Combo1->setListIndex(PlaySound);
    tp().dialogs().queueOpenFile(QString("C:\\sounds\\siren.wav"));
    a.Command3_Click();
    EXPECT_EQ(a.Text2->Text(), "C:\\sounds\\siren.wav");
    a.Combo1->setListIndex(StartProgram);
    // Changing from one path kind to the other keeps the box's text, so it is overwritten here to
    // tell an untouched box from the path browsed before.
    a.Text2->setText("kept");
    // An empty optional stands for a dialog closed without a file; the box must then keep its
    // text.
    tp().dialogs().queueOpenFile(std::nullopt);
    a.Command3_Click();
    EXPECT_EQ(a.Text2->Text(), "kept");

    const auto& calls = tp().dialogs().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].request.title, "Select File:");
    // The file filter follows the chosen kind: sound files for Play Sound, any file for Start
    // program.
    EXPECT_EQ(calls[0].request.filter, "Soundfiles (*.wav)|*.wav");
    EXPECT_EQ(calls[1].request.filter, "All Files (*.*)|*.*");
    EXPECT_EQ(calls[0].request.defaultExt, "0");
    EXPECT_EQ(calls[0].request.initialDir, "0");
}

// A dialog may give a path with '/' (Qt's do): the box, the action row and the server's file hold it with the
// system's separators, on Windows "\\".
TEST_F(SetupAlertTest, BrowsedPathsReachTheBoxTheListAndTheFileAsTheSystemWritesThem)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    choose("Spooler Service");
    s.Command1_Click();
    Form3& a = Form3::get();
    // Qt turns '/' into '\\' on Windows and leaves the path as it is elsewhere, so the expected
    // texts follow the system the test runs on.
    const QString program = QDir::toNativeSeparators("C:/windows/notepad.exe");
    const QString sound = QDir::toNativeSeparators("C:/sounds/siren.wav");
    a.Combo1->setListIndex(StartProgram);
    tp().dialogs().queueOpenFile(QString("C:/windows/notepad.exe"));
    a.Command3_Click();
    EXPECT_EQ(a.Text2->Text(), program);
    // The box is checked before Add and the row after it, so a failure shows at which step the
    // separators went wrong.
    a.Command4_Click();
    a.Combo1->setListIndex(PlaySound);
    tp().dialogs().queueOpenFile(QString("C:/sounds/siren.wav"));
    a.Command3_Click();
    EXPECT_EQ(a.Text2->Text(), sound);
    a.Command4_Click();
    EXPECT_EQ(rows(a.List1), (QStringList{"Start program: " + program, "Play Sound: " + sound}));

    a.Command1_Click();
    s.Command3_Click();
    // A record has five action slots, each closed by a semicolon. Two are filled here, so the line
    // ends in four: one closes the second slot and three stand for the empty ones.
    EXPECT_EQ(fileLines("SRV-A").first(),
              "Spooler Service;Spooler;Start program: " + program + ";Play Sound: " + sound + ";;;;");
#ifdef _WIN32
    // The comparisons above would also hold if both sides were left unconverted; the literal makes
    // sure that on Windows the separators really changed.
    EXPECT_EQ(program, "C:\\windows\\notepad.exe");
#endif
}

TEST_F(SetupAlertTest, TestNetSendSendsToTheRecipientAndClearsTheFlag)
{
    Form3& a = alert();
    a.Combo1->setListIndex(NetSend);
    // The recipient box is still empty, so the first press ends in a message that asks for one.
    tp().msg().expect("Please enter a Net Message Recipient !    ", platform::mb::OK);
    a.Command8_Click();

    a.Text3->setText("  OPERATOR");
    // Just the recipient is looked for in the result, so the test does not depend on whether the
    // message could be delivered.
    tp().msg().expectMatching([](const QString& p) { return p.contains("OPERATOR"); }, "net send result",
                              platform::mb::OK);
    a.Command8_Click();
    EXPECT_EQ(tp().msg().boxes().size(), 2u);
    // The flag marks a running test send and has to be down again afterwards, whatever the
    // outcome. The pointer likewise has to return to its default.
    EXPECT_FALSE(globals().console.netsendtest);
    EXPECT_EQ(a.MousePointer(), pointer::Default);
    // The blanks typed in front of the recipient stay in the box: sending does not rewrite the
    // user's text.
    EXPECT_EQ(a.Text3->Text(), "  OPERATOR");
}

TEST_F(SetupAlertTest, OkRefusesAnEmptyList)
{
    Form3& a = alert();
    a.Show();
    tp().msg().expect(
        "There are no actions in the actions list, please configure actions to be taken if service fails !    ",
        platform::mb::OK);
    // Refused with the window left open, so the user can still compose an action.
    a.Command1_Click();
    EXPECT_EQ(tp().msg().boxes()[0].style, platform::mb::Exclamation);
    EXPECT_TRUE(a.isVisible());
}

TEST_F(SetupAlertTest, AddModeOkAppendsTheChosenServiceWithFiveSlots)
{
    startWithPane();
    writeFile("SRV-A", lines(QStringList{"Fax Service;Fax;Alert;;;;;"}));
    Form2& s = openFor("SRV-A");
    addWatched("Dfs Service", {"Restart Service", "Net Message Send to: OPERATOR"});
    // The lists of the setup window are parallel: one index means the same service in each of
    // them, so an append has to add a row to every one.
    EXPECT_EQ(rows(s.List2), (QStringList{"Fax Service", "Dfs Service"}));
    EXPECT_EQ(rows(s.List4), (QStringList{"Fax", "Dfs"}));
    EXPECT_EQ(rows(s.List5), (QStringList{"Alert", "Restart Service"}));
    // Fax has one action, so its second slot holds an empty text. Leaving that row out would move
    // the action of Dfs up to the row of Fax.
    EXPECT_EQ(rows(s.List8), (QStringList{"", "Net Message Send to: OPERATOR"}));
    EXPECT_EQ(rows(s.List9), (QStringList{"", ""}));
    // After the append no watched service is selected, so the action list goes back to its hint.
    EXPECT_EQ(rows(s.List7), QStringList{Hint});
    EXPECT_EQ(globals().console.selecteditemtext, "Dfs Service");
    EXPECT_FALSE(Form3::get().isVisible());
}

TEST_F(SetupAlertTest, AddModeOkWithoutAChosenServiceAddsNothing)
{
    startWithPane();
    Form2& s = openFor("SRV-A");
    Form3& a = Form3::get();
    // An action is put in place first; with an empty list OK would stop at the earlier refusal and
    // never ask for the service.
    a.List1->AddItem("Alert");
    a.Show();
    tp().msg().expect(SelectService, platform::mb::OK);
    a.Command1_Click();
    EXPECT_EQ(s.List2->ListCount(), 0);
    EXPECT_TRUE(a.isVisible());
}

TEST_F(SetupAlertTest, MonitorServiceOpensBothWindowsForTheService)
{
    Form1& f = startWithPane();
    selectServer("SRV-A");
    f.Command2_Click();
    const int row = f.ListView1->findItem("Fax Service");
    f.ListView1->selectItem(row);
    // The handler is called by hand after selectItem, so that the main window takes note of the
    // chosen row before the menu command uses it.
    f.ListView1_Click();

    f.mnumonitorservice_Click();
    Form2& s = Form2::get();
    Form3& a = Form3::get();
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(a.isVisible());
    // The window is in add mode, so its OK appends a record and does not change an existing one.
    EXPECT_FALSE(globals().console.editmode);
    EXPECT_EQ(a.Frame1->title(), "Monitoring Options for Service : Fax Service");
    // The setup window has to choose the same service in its own lists, because OK takes the name
    // and the key from there.
    EXPECT_EQ(s.List6->Text(), "Fax");
    EXPECT_EQ(s.ListView1->text(s.ListView1->selectedIndex()), "Fax Service");

    a.List1->AddItem("Alert");
    a.Command1_Click();
    EXPECT_EQ(rows(s.List2), QStringList{"Fax Service"});
    EXPECT_EQ(rows(s.List4), QStringList{"Fax"});
    // The actions just added are shown here, unlike after addWatched, where the list returns to
    // its hint.
    EXPECT_EQ(rows(s.List7), (QStringList{"Alert"}));
}

TEST_F(SetupAlertTest, MonitorServiceGoesByTheKeyName)
{
    NetworkDescription n = monitoringNetwork();
    // The new names are chosen so that one is the beginning of the other, while the keys, Spooler
    // and Dfs, stay clearly different. They are set before the start, so the program lists them
    // from the outset.
    n.computers[1].services[0].displayName = "Alert";
    n.computers[1].services[1].displayName = "Alerter";
    useNetwork(n);
    Form1& f = startWithPane();
    // The server is selected and its services are listed again on each call, so the second call
    // starts from the same state as the first.
    const auto monitorAlert = [&f] {
        selectServer("SRV-A");
        f.Command2_Click();
        f.ListView1->selectItem(f.ListView1->findItem("Alert"));
        f.ListView1_Click();
        f.mnumonitorservice_Click();
    };

    // "Alert" (Spooler) is not "Alerter" (Dfs), though its name is part of the other's.
    writeFile("SRV-A", lines(QStringList{"Alerter;Dfs;Alert;;;;;"}));
    monitorAlert();
    EXPECT_TRUE(Form2::get().isVisible());
    EXPECT_TRUE(Form3::get().isVisible());
    EXPECT_EQ(Form3::get().Frame1->title(), "Monitoring Options for Service : Alert");
    // Closed so that the last check, which expects the window to be hidden, cannot be met or
    // missed because of the first call.
    Form3::get().Command2_Click();

    // The same key name in another letter case is the same service.
    writeFile("SRV-A", lines(QStringList{"Print spooler;SPOOLER;Alert;;;;;"}));
    // The record's display name, "Print spooler", matches nothing in the list; the match comes
    // from the key SPOOLER alone.
    tp().msg().expect(ItemExists, platform::mb::OK);
    monitorAlert();
    // The refusal stops just the Setup Alert window; the setup window still opens and shows the
    // service that is already watched.
    EXPECT_TRUE(Form2::get().isVisible());
    EXPECT_FALSE(Form3::get().isVisible());
}

// SRV-A watches Spooler, Dfs and Fax; SRV-B watches W3SVC. The Setup Alert window is opened by Edit of Dfs or by
// Add of Odd on SRV-A, then the setup window changes before the Setup Alert window's OK.
struct StaleCase {
    const char* name;
    bool edit;
    // A plain function pointer is enough, because the lambdas capture nothing and reach the
    // windows through their argument or through get().
    void (*meanwhile)(Form2&);
    const char* message; // null: OK changes the service it was opened for
    QStringList watched; // the setup window's watched services after OK, by key name
    QStringList slot1;   // and their first action
};

// An edit is tied to a server, a row and a key. Reopening SRV-A puts Dfs back in row 1 and OK goes
// through, while removing row 0 moves Dfs to row 0 and OK is refused although Dfs is still there.
// An add is tied to a server and a key, so a moved choice does not matter, but the key must not
// have become watched meanwhile.
const StaleCase StaleCases[] = {
    {"EditInPlace", true, [](Form2&) {}, nullptr,
     {"Spooler", "Dfs", "Fax"}, {"Alert", "Net Message Send to: OPERATOR", "Alert"}},
    {"EditAfterReopeningTheSameServer", true, [](Form2&) { SetupFixture::openFor("SRV-A"); }, nullptr,
     {"Spooler", "Dfs", "Fax"}, {"Alert", "Net Message Send to: OPERATOR", "Alert"}},
    {"EditAfterAnEarlierRowWasRemoved", true,
     [](Form2& s) {
         // Spooler is removed, so the edited Dfs is still watched but its row number has gone from
         // 1 to 0.
         s.List2->setListIndex(0);
         s.Command2_Click();
     },
     "The edited service has been moved or removed meanwhile, nothing was changed !", {"Dfs", "Fax"},
     {"Restart Service", "Alert"}},
    {"EditAfterItsRowWasRemoved", true,
     [](Form2& s) {
         s.List2->setListIndex(1);
         s.Command2_Click();
     },
     "The edited service has been moved or removed meanwhile, nothing was changed !", {"Spooler", "Fax"},
     {"Alert", "Alert"}},
    {"EditAfterAnotherServerWasOpened", true, [](Form2&) { SetupFixture::openFor("SRV-B"); },
     "The setup window shows another server now, nothing was changed !", {"W3SVC"}, {"Alert"}},
    {"AddAfterTheChoiceMoved", false,
     [](Form2& s) {
         // Fax is chosen in the list now, yet the expected result gains Odd: OK adds the service
         // the window was opened for, not the one chosen last.
         s.ListView1->selectItem(s.ListView1->findItem("Fax Service"));
         s.ListView1_Click();
         // The choice empties the action list; the user composes it again.
         Form3::get().List1->AddItem("Net Message Send to: OPERATOR");
     },
     nullptr, {"Spooler", "Dfs", "Fax", "Odd"}, {"Alert", "Restart Service", "Alert", "Net Message Send to: OPERATOR"}},
    {"AddAfterAnotherServerWasOpened", false, [](Form2&) { SetupFixture::openFor("SRV-B"); },
     "The setup window shows another server now, nothing was changed !", {"W3SVC"}, {"Alert"}},
    {"AddOfAServiceWatchedMeanwhile", false,
     [](Form2&) {
         // The record is written behind the program's back, and the server is reopened to bring it
         // into the lists. Its key is ODD where the add is for Odd, so the check has to ignore
         // letter case.
         QFile file(DataFolder::path("SRV-A"));
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("Odd Service;ODD;Alert;;;;;\r\n");
         // Closing writes out the buffered bytes; without it the reopening below could read the
         // file without the new record.
         file.close();
         SetupFixture::openFor("SRV-A");
     },
     "Item already exists          ", {"Spooler", "Dfs", "Fax", "ODD"}, {"Alert", "Restart Service", "Alert", "Alert"}},
};

class StaleSetupAlertTest : public SetupFixture, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleSetupAlertTest, OkChangesOnlyTheServiceItWasOpenedFor)
{
    startWithPane();
    writeFile("SRV-A", lines({"Spooler Service;Spooler;Alert;;;;;", "Dfs Service;Dfs;Restart Service;;;;;",
                              "Fax Service;Fax;Alert;;;;;"}));
    writeFile("SRV-B", lines({"W3SVC Service;W3SVC;Alert;;;;;"}));
    Form2& s = openFor("SRV-A");
    Form3& alert = Form3::get();
    if (GetParam().edit) {
        // Row 1 is Dfs, the middle one, so there is a row before it to remove and one after it
        // that must stay as it is.
        click(s.List2, 1);
        s.Command7_Click();
    } else {
        choose("Odd Service");
        s.Command1_Click();
    }
    ASSERT_TRUE(alert.isVisible());
    // Edit has loaded "Restart Service" into the list. Clearing it gives both modes the same
    // single new action, which is easy to find again in the first slot.
    alert.List1->Clear();
    alert.List1->AddItem("Net Message Send to: OPERATOR");

    GetParam().meanwhile(s);
    if (GetParam().message)
        tp().msg().expect(GetParam().message, platform::mb::OK);
    alert.Command1_Click();

    // The count also shows that the change made meanwhile brought up no box of its own.
    EXPECT_EQ(tp().msg().boxes().size(), GetParam().message ? 1u : 0u);
    // A refusal keeps the window, as every refusal of it does.
    EXPECT_EQ(alert.isVisible(), GetParam().message != nullptr);
    EXPECT_EQ(rows(s.List4), GetParam().watched);
    EXPECT_EQ(rows(s.List5), GetParam().slot1);
    // A refused or accepted OK must leave the lists equally long; a row missing from one slot list
    // would pair the later services with the wrong actions.
    EXPECT_EQ(s.List2->ListCount(), s.List4->ListCount());
    for (ListBox* slot : s.slotLists())
        EXPECT_EQ(slot->ListCount(), s.List4->ListCount());
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleSetupAlertTest, ::testing::ValuesIn(StaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wl::testing
