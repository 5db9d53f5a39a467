/*
 * Lets the user build an ordered list of actions for one service and hands it to the setup
 * window's parallel lists when OK is pressed. A caller opens the window through openToAdd or
 * openToEdit, which store the target service and the global edit mode before the window shows. The
 * chooser decides which input box is enabled, and Add checks the input before it puts a row into
 * List1. OK then either appends a new row to the setup lists or replaces the action slots of an
 * existing one. Refused input leaves the window open and the setup lists as they were.
 */
#include "monitoring/Form3.h"

#include "alerts/Dialog.h"
#include "alerts/Form4.h"
#include "alerts/Module3.h"
#include "alerts/SmtpMessage.h"
#include "common/ActionText.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "console/Form1.h"
#include "monitoring/Form2.h"
#include "monitoring/SetupTexts.h"
#include "platform/Platform.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <array>

namespace wl {

namespace {

constexpr char kCaption[] = "Setup Alert";
constexpr char kNoEmail[] = "No Valid Email Address !";
constexpr char kOneEmailAddress[] = "An email address can not hold the characters < > and , !";
constexpr char kNoRecipient[] = "No Valid Net Message Recipient !";
constexpr char kNoProgram[] = "  No Valid Program !";
constexpr char kNoActionListed[] = "No Action listed!        ";
constexpr char kSelectItem[] = "Please select an Item!        ";
constexpr char kEnterRecipient[] = "Please enter a Net Message Recipient !    ";
constexpr char kNoActions[] = "There are no actions in the actions list, please configure actions to be taken if "
                              "service fails !    ";
constexpr char kBrowseTitle[] = "Select File:";
constexpr char kAllFilesFilter[] = "All Files (*.*)|*.*";
constexpr char kSoundFilter[] = "Soundfiles (*.wav)|*.wav";
constexpr int kFileBufferBlanks = 256;
// Sets the height of both the slot labels and the list rows, so that each number stays beside its
// row.
constexpr int kActionRowHeight = 18;

// The kinds in the order of the chooser.
constexpr std::array<ActionKind, 6> kKinds{ActionKind::Alert,     ActionKind::PlaySound, ActionKind::RestartService,
                                           ActionKind::SendEmail, ActionKind::NetSend,   ActionKind::StartProgram};

int message(const QString& text, int style)
{
    return platform::platform().ui.msg->MsgBox(text, style, setuptext::Title);
}

// Takes the data folder from the main window's text box before each lookup, so a path edited there
// counts at once. Without a loaded main window the last stored folder is used.
QString dataFile(const char* name)
{
    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        globals().console.datapath = main->Text7->Text();
    return DataFolder::path(QString::fromLatin1(name));
}

// The e-mail options window's Cancel hides this window, loading it hidden first.
const bool kHideHookInstalled = [] {
    // Runs during static initialization, when no window may exist yet. Form3 is therefore fetched
    // inside the lambda, at the time of the call.
    Dialog::hideSetupAlert() = [] { Form3::get().Hide(); };
    return true;
}();

} // namespace

Form3::Form3()
{
    (void)kHideHookInstalled;
    buildWindow();
}

Form3::~Form3() = default;

// Creates the controls first and attaches the handlers last, since a handler such as Combo1_Click
// touches several controls that must exist by then.
void Form3::buildWindow()
{
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    Frame1 = new QGroupBox("Monitoring Options :", this);
    auto* grid = new QGridLayout(Frame1);

    Label1 = new QLabel("If Service fails: (select action and add to list)", Frame1);
    grid->addWidget(Label1, 0, 0, 1, 3);
    Combo1 = new ComboBox(Frame1);
    // The chooser shows the action prefixes themselves. Combo1_Click and Command4_Click find the
    // kind by comparing this text, so a different caption here would match no kind.
    for (const ActionKind kind : kKinds)
        Combo1->AddItem(actionPrefix(kind));
    grid->addWidget(Combo1, 1, 0, 1, 2);
    Command4 = new QPushButton("&Add to action list", Frame1);
    grid->addWidget(Command4, 1, 2);

    Label2 = new QLabel("Email Address :", Frame1);
    Text1 = new TextBox(Frame1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Text1, 2, 1, 1, 2);
    Label11 = new QLabel("Net Send Recipient:", Frame1);
    Text3 = new TextBox(Frame1);
    Command8 = new QPushButton("&Test Net Send", Frame1);
    grid->addWidget(Label11, 3, 0);
    grid->addWidget(Text3, 3, 1);
    grid->addWidget(Command8, 3, 2);
    Label3 = new QLabel("Start Program/Sound:", Frame1);
    Text2 = new TextBox(Frame1);
    Command3 = new QPushButton("&Browse...", Frame1);
    grid->addWidget(Label3, 4, 0);
    grid->addWidget(Text2, 4, 1);
    grid->addWidget(Command3, 4, 2);

    Label4 = new QLabel("Action List :", Frame1);
    grid->addWidget(Label4, 5, 0, 1, 3);

    // The slot numbers stand beside the five rows of the list.
    auto* numbers = new QVBoxLayout;
    numbers->setSpacing(0);
    // Holds the addresses of the member pointers, so that the loop can both create each label and
    // store it in its member.
    std::array<QLabel**, 5> slotLabels{&Label5, &Label6, &Label7, &Label8, &Label9};
    for (std::size_t i = 0; i < slotLabels.size(); ++i) {
        *slotLabels[i] = new QLabel(QStringLiteral("Action %1:").arg(i + 1), Frame1);
        (*slotLabels[i])->setFixedHeight(kActionRowHeight);
        numbers->addWidget(*slotLabels[i]);
    }
    numbers->addStretch(1);
    List1 = new ListBox(Frame1);
    List1->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(kActionRowHeight));
    // Makes room for exactly MaxActions rows, the frame on both sides and 2 spare pixels. Five
    // rows with a frame of 1 give 90 + 2 + 2 = 94.
    List1->setFixedHeight(kActionRowHeight * MaxActions + 2 * List1->frameWidth() + 2);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Moves the first label down by the list's frame and one of the spare pixels, level with the
    // first row.
    numbers->setContentsMargins(0, List1->frameWidth() + 1, 0, 0);
    auto* moves = new QVBoxLayout;
    Command6 = new QPushButton("&Up", Frame1);
    Command7 = new QPushButton("&Down", Frame1);
    moves->addWidget(Command6);
    moves->addWidget(Command7);
    moves->addStretch(1);
    grid->addLayout(numbers, 6, 0);
    grid->addWidget(List1, 6, 1, Qt::AlignTop);
    grid->addLayout(moves, 6, 2);
    Command5 = new QPushButton("&Remove from list", Frame1);
    grid->addWidget(Command5, 7, 1, Qt::AlignLeft);
    Label10 = new QLabel(
        "If mailalert is in the last position, results of the previous actions will be added to the mail.", Frame1);
    Label10->setWordWrap(true);
    grid->addWidget(Label10, 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    root->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton("C&ancel", this);
    Command1 = new QPushButton("&OK", this);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    root->addLayout(buttons);
    resize(8400 / TwipsPerPixel, 6300 / TwipsPerPixel);

    // The tab order differs from the layout: the action list comes last, after OK and Cancel. The
    // loop starts at 1 because setTabOrder links pairs of neighbours.
    QWidget* order[] = {Combo1,   Command4, Text1,    Text3,    Command8, Text2, Command3,
                        Command6, Command7, Command5, Command1, Command2, List1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    Combo1->Click = [this] { Combo1_Click(); };
    List1->Click = [this] { List1_Click(); };
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // Without mouse tracking Qt sends move events only while a button is held, and the tooltips
    // would not follow the pointer.
    for (TextBox* box : {Text1, Text2}) {
        box->setMouseTracking(true);
        box->installEventFilter(this);
    }
}

// Only refreshes tooltips; the event always goes on to the base class, so the text boxes still
// handle it themselves.
bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == Text1)
            Text1_MouseMove();
        else if (watched == Text2)
            Text2_MouseMove();
    }
    return Form::eventFilter(watched, event);
}

// Enter presses the focused button, or Add when the focus is elsewhere, for example in the email
// box. With no enabled button to press, the base class gets the key.
void Form3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* button = focused ? focused : Command4->isDefault() ? Command4 : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    Form::keyPressEvent(event);
}

void Form3::Form_Load()
{
    Text1->setText(QString());
    Text2->setText(QString());
    Combo1->setListIndex(0);
}

void Form3::Form_Activate()
{
    Command4->setDefault(true);
}

// Disabling also empties the box, so an argument typed for one kind can't linger under another.
// Enabling keeps the text: a path survives a switch between starting a program and playing a
// sound, as both use Text2.
void Form3::setBox(TextBox* box, bool enabled)
{
    if (!enabled)
        box->setText(QString());
    box->setEnabled(enabled);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, enabled ? Dialog::white() : Dialog::grey());
    box->setPalette(p);
}

// Enables just the inputs the chosen kind needs: Text1 for mail, Text3 and the test button for net
// send, Text2 and Browse for a program or sound. For the other kinds all of them are off.
void Form3::Combo1_Click()
{
    const QString kind = Combo1->Text();
    setBox(Text1, kind == QLatin1String(actiontext::SendEmail));
    const bool netSend = kind == QLatin1String(actiontext::NetSend);
    setBox(Text3, netSend);
    Command8->setEnabled(netSend);
    const bool path = kind == QLatin1String(actiontext::StartProgram) || kind == QLatin1String(actiontext::PlaySound);
    setBox(Text2, path);
    Command3->setEnabled(path);
}

// The checks run in order and the first that fails ends the click. The list changes only in the
// last statement.
void Form3::Command4_Click()
{
    // The limit matches the number of slots that OK copies; a further row would be lost there.
    if (List1->ListCount() >= MaxActions)
        return;
    const QString kind = Combo1->Text();
    std::optional<ActionKind> chosen;
    for (const ActionKind k : kKinds) {
        if (actionPrefix(k) == kind)
            chosen = k;
    }
    if (!chosen)
        return;

    // Kinds without an argument may be listed once only. The others skip this check, so mail can
    // go to several addresses through several rows.
    if (!actionTakesArgument(*chosen)) {
        for (int i = 0; i < List1->ListCount(); ++i) {
            if (List1->List(i).contains(kind, Qt::CaseInsensitive)) {
                message(setuptext::ItemExists, platform::mb::Information);
                return;
            }
        }
    }
    if (*chosen == ActionKind::SendEmail && Text1->Text().isEmpty()) {
        message(kNoEmail, platform::mb::Information);
        return;
    }
    if (*chosen == ActionKind::NetSend && Text3->Text().isEmpty()) {
        message(kNoRecipient, platform::mb::Information);
        return;
    }
    if (*chosen == ActionKind::StartProgram && Text2->Text().isEmpty()) {
        message(kNoProgram, platform::mb::Information);
        return;
    }
    QString argument;
    if (*chosen == ActionKind::SendEmail)
        argument = Text1->Text();
    else if (*chosen == ActionKind::NetSend)
        argument = Text3->Text();
    else if (*chosen == ActionKind::StartProgram || *chosen == ActionKind::PlaySound)
        argument = Text2->Text();
    // A record field ends at ";": an argument holding one would break the service's record.
    if (argument.contains(u';')) {
        message(setuptext::NoSemicolonInAction, platform::mb::Information);
        return;
    }
    if (holdsControlCharacter(argument)) {
        message(setuptext::NoControlInAction, platform::mb::Information);
        return;
    }
    // The mail goes to this one address: "<", ">" or "," would add another.
    if (*chosen == ActionKind::SendEmail && SmtpMessage::hasAddressSeparator(argument)) {
        message(kOneEmailAddress, platform::mb::Information);
        return;
    }
    // Mail needs a stored profile or SMTP server. If neither file exists, the options window opens
    // instead and the action is not added; the address stays in its box, so the user can press Add
    // again afterwards.
    if (*chosen == ActionKind::SendEmail && !TextFiles::exists(dataFile(datafile::MailProfile)) &&
        !TextFiles::exists(dataFile(datafile::SMTPServer))) {
        Dialog::get().Show();
        return;
    }
    List1->AddItem(ActionText(*chosen, argument));
}

// Gives the 0-based row, or -1 after telling the user why there is none. A row can be current
// without being selected, so both are tested.
int Form3::selectedRow()
{
    if (List1->ListCount() == 0) {
        message(kNoActionListed, platform::mb::Information);
        return -1;
    }
    const int row = List1->ListIndex();
    if (row < 0 || !List1->item(row)->isSelected()) {
        message(kSelectItem, platform::mb::Information);
        return -1;
    }
    return row;
}

void Form3::Command5_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    List1->RemoveItem(row);
    // Clears the choice, so that another press needs a new selection and can't act on a
    // neighbouring row by accident.
    List1->setCurrentRow(-1);
}

// The text is copied before its row is removed. With A, B, C and row 2 chosen, removal leaves A, B
// and the insertion at 1 gives A, C, B. The top row, like no row, changes nothing.
void Form3::Command6_Click()
{
    const int row = selectedRow();
    if (row <= 0)
        return;
    const QString text = List1->List(row);
    List1->RemoveItem(row);
    List1->insertItem(row - 1, text);
    List1->setCurrentRow(-1);
}

// After the removal, row + 1 lies just behind the former successor. With A, B, C and row 1 chosen,
// removal leaves A, C and the insertion at 2, the end, gives A, C, B.
void Form3::Command7_Click()
{
    const int row = selectedRow();
    if (row < 0 || row == List1->ListCount() - 1)
        return;
    const QString text = List1->List(row);
    List1->RemoveItem(row);
    List1->insertItem(row + 1, text);
    List1->setCurrentRow(-1);
}

void Form3::Command3_Click()
{
    platform::FileDialogRequest request;
    const QString kind = Combo1->Text();
    if (kind == QLatin1String(actiontext::StartProgram))
        request.filter = kAllFilesFilter;
    else if (kind == QLatin1String(actiontext::PlaySound))
        request.filter = kSoundFilter;
    request.title = kBrowseTitle;
    request.fileName = QString(kFileBufferBlanks, u' ');
    request.initialDir = QStringLiteral("0");
    request.defaultExt = QStringLiteral("0");
    const std::optional<QString> chosen = platform::platform().ui.dialogs->GetOpenFileName(&Form4::get(), request);
    if (!chosen)
        return;
    // The path as the system writes it: a dialog may give it with '/'.
    const qsizetype nul = chosen->indexOf(QChar(u'\0'));
    // Cuts the result at the first NUL, since the name was passed as a blank-filled buffer. For
    // "a.wav", a NUL and blanks, the index is 5 and "a.wav" remains. A result without a NUL is
    // taken whole.
    Text2->setText(QDir::toNativeSeparators(nul < 0 ? *chosen : chosen->left(nul)));
}

void Form3::Command8_Click()
{
    if (Text3->Text().isEmpty()) {
        message(kEnterRecipient, platform::mb::Information);
        return;
    }
    setMousePointer(pointer::Hourglass);
    ConsoleState& c = globals().console;
    // The guard resets the test flag and the pointer on every way out, an exception included, so
    // later messages are not taken for tests.
    const auto done = qScopeGuard([this, &c] {
        c.netsendtest = false;
        setMousePointer(pointer::Default);
    });
    c.netsendtest = true;
    // Passes a copy, so the box keeps its text whatever the call does with the string.
    QString recipient = Text3->Text();
    SendNetMessage(recipient);
}

void Form3::Command1_Click()
{
    if (List1->ListCount() == 0) {
        message(kNoActions, platform::mb::Exclamation);
        return;
    }
    if (globals().console.editmode)
        replaceInSetup();
    else
        addToSetup();
}

// A new service has no row yet; -1 fails the range check in replaceInSetup.
void Form3::openToAdd(const QString& server, const QString& displayName, const QString& keyName)
{
    open(false, server, -1, displayName, keyName);
}

void Form3::openToEdit(const QString& server, int row, const QString& displayName, const QString& keyName)
{
    open(true, server, row, displayName, keyName);
}

// The target is kept until the next opening and is what OK works on. The action list is not
// touched here, so the caller decides which rows it starts with.
void Form3::open(bool edit, const QString& server, int row, const QString& displayName, const QString& keyName)
{
    m_target = Target{server, displayName, keyName, row};
    globals().console.editmode = edit;
    Frame1->setTitle(setuptext::FramePrefix + displayName);
    Show();
}

// Appends one row to each of List2, List4 and the five slot lists, which must stay parallel. All
// checks therefore come before the first write.
void Form3::addToSetup()
{
    Form2& setup = Form2::get();
    const Target& t = m_target;
    if (t.keyName.isEmpty()) {
        message(setuptext::SelectService, platform::mb::Information);
        return;
    }
    // The target dates from the opening. If the setup window edits another server by now, the
    // service would end up under the wrong one.
    if (!setup.edits(t.server)) {
        message(setuptext::OtherServerShown, platform::mb::Information);
        return;
    }
    if (setup.watches(t.keyName)) {
        message(setuptext::ItemExists, platform::mb::Information);
        return;
    }
    if (!setuptext::fitsRecord(t.displayName) || !setuptext::fitsRecord(t.keyName)) {
        message(setuptext::NoSemicolonInService, platform::mb::Information);
        return;
    }
    globals().console.selecteditemtext = t.displayName;
    setup.List2->AddItem(t.displayName);
    setup.List4->AddItem(t.keyName);
    // The count already includes the new service, so below 2 means it is the only one and its
    // actions can be shown directly. With more, a hint asks the user to select a service.
    if (setup.List2->ListCount() < 2) {
        for (int i = 0; i < List1->ListCount(); ++i)
            setup.List7->AddItem(List1->List(i));
    } else {
        setup.List7->Clear();
        setup.List7->AddItem(setuptext::SelectServiceHint);
    }
    const std::array<ListBox*, 5> slotLists = setup.slotLists();
    // Runs over all slots, not just the listed actions, so with two actions the other slot lists
    // still gain a row and stay parallel to List2.
    for (int i = 0; i < MaxActions; ++i)
        slotLists[i]->AddItem(List1->List(i));
    Hide();
}

// Replaces only the action slots; the names in List2 and List4 stay, so the service keeps its
// place in the check order.
void Form3::replaceInSetup()
{
    Form2& setup = Form2::get();
    const Target& t = m_target;
    if (!setup.edits(t.server)) {
        message(setuptext::OtherServerShown, platform::mb::Information);
        return;
    }
    const std::array<ListBox*, 5> slotLists = setup.slotLists();
    const int row = t.row;
    // The row was noted at opening and may since hold another service or be gone. The range is
    // tested first, then both names, then that each slot list reaches the row.
    bool inPlace = row >= 0 && row < setup.List2->ListCount() && setup.List2->List(row) == t.displayName &&
                   setup.List4->List(row).compare(t.keyName, Qt::CaseInsensitive) == 0;
    for (const ListBox* slot : slotLists)
        inPlace = inPlace && row < slot->ListCount();
    if (!inPlace) {
        message(setuptext::EditedServiceMoved, platform::mb::Information);
        return;
    }
    for (ListBox* slot : slotLists)
        slot->RemoveItem(row);
    setup.List7->Clear();
    for (int i = 0; i < List1->ListCount(); ++i)
        setup.List7->AddItem(List1->List(i));
    // Inserts at the row just removed, which restores the old lengths. For the last of three
    // services, row 2 is then the end of a two-row list, where insertItem appends.
    for (int i = 0; i < MaxActions; ++i)
        slotLists[i]->insertItem(row, List1->List(i));
    Hide();
}

// Nothing needs undoing, as the setup lists are written only by OK.
void Form3::Command2_Click()
{
    Hide();
}

// The list has no horizontal scroll bar, so the tooltip is how a long action can be read in full.
void Form3::List1_Click()
{
    List1->setToolTip(List1->Text());
}

void Form3::Text1_MouseMove()
{
    Text1->setToolTip(Text1->Text());
}

void Form3::Text2_MouseMove()
{
    Text2->setToolTip(Text2->Text());
}

} // namespace wl
