/*
 * Lets the user pick one of two e-mail transports and stores the choice as a file: MailProfile
 * holds a MAPI profile, SMTPServer holds server, port and sender. Loading and activating the
 * window turn the files found into ticks, enabled boxes and text. OK goes the other way: okSteps
 * checks the boxes, writes one file, deletes the other and reloads the shared settings in
 * globals().mail from disk. The two test buttons run that same OK path with testmailpending set,
 * which keeps this window open. Setting a tick or an option clears the boxes, so code that fills
 * them must do so afterwards.
 */
#include "alerts/Dialog.h"

#include "alerts/Form7.h"
#include "alerts/Form8.h"
#include "alerts/SmtpMessage.h"
#include "alerts/SmtpServerFile.h"
#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "common/WriteFailure.h"
#include "console/Form1.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace wl {

namespace {

constexpr char Title[] = "Wardline";
constexpr char SelectOption[] = "Please select an Option to send Email !            ";
constexpr char DisableQuestion[] =
    "Are You sure you want to disable Email function?  No Email can be send, if a service fails.\n\r"
    "If You have configured Wardline to send Email, please reconfigure Email Options.";
constexpr char SpecifyProfile[] = "Please Specify a Email Profile !            ";
constexpr char SpecifySmtp[] = "Please Specify an SMTP Server and Port and sender SMTP address ! ";
constexpr char SpecifyPort[] = "Please Specify a Port Nr from 1 to 65535 ! ";
constexpr char NoLineBreaks[] = "Line breaks are not allowed in the Email Options ! ";
constexpr char NoSeparators[] = "The characters < > and , are not allowed in the sender email address ! ";
// Kept as text because it goes straight into the port box; 25 is the standard SMTP port.
constexpr char DefaultPort[] = "25";

platform::Platform& pf()
{
    return platform::platform();
}

int message(const char* text, int style)
{
    return pf().ui.msg->MsgBox(QString::fromLatin1(text), style, QString::fromLatin1(Title));
}

QString mailProfilePath()
{
    return DataFolder::path(QString::fromLatin1(datafile::MailProfile));
}

QString smtpServerPath()
{
    return DataFolder::path(QString::fromLatin1(datafile::SMTPServer));
}

// Line 1 of MailProfile into mapiprofile; a missing line leaves it as it was.
void loadProfileLine(MailSettings& mail)
{
    const LinesRead read = TextFiles::readLines(mailProfilePath(), 1);
    if (!read.lines.isEmpty())
        mail.mapiprofile = read.lines[0];
}

// The toolkit's IsNumeric for the port box: a decimal number, blanks around it allowed.
bool readsAsNumber(const QString& text)
{
    // At least one digit is required, so "25", " 2.5 " and "1e3" match, while "-", "." and "2e" do
    // not. This tests the form only, not the port range. The expression is static, so it is
    // compiled once.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

} // namespace

Dialog::Dialog()
{
    buildWindow();
}

Dialog::~Dialog() = default;

QColor Dialog::grey()
{
    return QColor(212, 208, 200);
}

QColor Dialog::white()
{
    return QColor(255, 255, 255);
}

QColor Dialog::backColor(const TextBox* box)
{
    // Reads back the same palette role that setBox writes.
    return box->palette().color(QPalette::Base);
}

std::function<void()>& Dialog::hideSetupAlert()
{
    // A static inside the function exists from the first call on, whichever source file makes that
    // call. It starts empty, so callers must test it before calling it.
    static std::function<void()> hide;
    return hide;
}

void Dialog::buildWindow()
{
    setWindowTitle("Set Email Options");
    auto* root = new QVBoxLayout(this);
    Check1 = new QCheckBox("Enable Email function ( if not checked Email function will be removed )", this);
    root->addWidget(Check1);

    Option1 = new QRadioButton("Send Email via installed Mapi Client (Outlook)", this);
    root->addWidget(Option1);
    Frame1 = new QGroupBox("Email Profilename:", this);
    auto* mapi = new QGridLayout(Frame1);
    Label1 = new QLabel("Please specify a Email Profile to use !", Frame1);
    mapi->addWidget(Label1, 0, 0, 1, 2);
    Text1 = new TextBox(Frame1);
    mapi->addWidget(Text1, 1, 0);
    Command2 = new QPushButton("Send Outlook Testmail...", Frame1);
    mapi->addWidget(Command2, 1, 1);
    root->addWidget(Frame1);

    Option2 = new QRadioButton("Send Email via SMTP Server", this);
    root->addWidget(Option2);
    Frame2 = new QGroupBox("SMTP Server Name/Port", this);
    auto* smtp = new QGridLayout(Frame2);
    Label2 = new QLabel("Please specify an SMTP Server Name or IP  and port Nr to use !", Frame2);
    smtp->addWidget(Label2, 0, 0, 1, 3);
    Text2 = new TextBox(Frame2);
    smtp->addWidget(Text2, 1, 0);
    Label3 = new QLabel("Port:", Frame2);
    smtp->addWidget(Label3, 1, 1);
    Text3 = new TextBox(Frame2);
    Text3->setMaximumWidth(70);
    smtp->addWidget(Text3, 1, 2);
    Label4 = new QLabel("Please specify the sender email SMTP address:", Frame2);
    smtp->addWidget(Label4, 2, 0, 1, 3);
    Text4 = new TextBox(Frame2);
    smtp->addWidget(Text4, 3, 0, 1, 2);
    Command1 = new QPushButton("Send SMTP Testmail...", Frame2);
    smtp->addWidget(Command1, 3, 2);
    root->addWidget(Frame2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton("&OK", this);
    CancelButton = new QPushButton("&Cancel", this);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);
    resize(520, 380);

    // The group is exclusive: checking one option unchecks the other, and the checked one cannot
    // be unchecked. Once an option has been chosen, one stays checked even while both are
    // disabled, and Check1_Click relies on that to restore the choice.
    auto* options = new QButtonGroup(this);
    options->addButton(Option1);
    options->addButton(Option2);
    setFieldState(FieldState::Off);

    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    // Switching options emits toggled twice, once with false for the button left; only the true
    // one counts. While m_choosing is set the signal is ignored, because chooseOption1 calls the
    // handler itself.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_choosing)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_choosing)
            Option2_Click();
    });
    Text3->Change = [this] { Text3_Change(); };
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Dialog::setBox(TextBox* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette p = box->palette();
    // Setting the colour by role alone covers the active, inactive and disabled groups, so the
    // grey also shows while the box is disabled.
    p.setColor(QPalette::Base, enabled ? white() : grey());
    box->setPalette(p);
}

// Puts every control that depends on the transport into one of three states. Both options stay
// enabled in Mapi and Smtp so that the user can switch. For example, Smtp turns Text2 to Text4
// white and enables Command1, while Text1 goes grey and Command2 is disabled.
void Dialog::setFieldState(FieldState state)
{
    const bool on = state != FieldState::Off;
    const bool mapi = state == FieldState::Mapi;
    const bool smtp = state == FieldState::Smtp;
    Option1->setEnabled(on);
    Option2->setEnabled(on);
    setBox(Text1, mapi);
    Command2->setEnabled(mapi);
    setBox(Text2, smtp);
    setBox(Text3, smtp);
    setBox(Text4, smtp);
    Command1->setEnabled(smtp);
}

void Dialog::emptyBoxes()
{
    Text1->setText(QString());
    Text2->setText(QString());
    Text3->setText(QString());
    Text4->setText(QString());
}

void Dialog::refreshDataPath()
{
    // Form_Load, Form_Activate and okSteps do this before they ask for a file path.
    globals().console.datapath = Form1::get().Text7->Text();
}

void Dialog::chooseOption1()
{
    // setChecked emits toggled only when the state changes. The flag mutes that signal and the
    // direct call below replaces it, so the handler runs exactly once whether or not the option
    // was already checked.
    m_choosing = true;
    Option1->setChecked(true);
    m_choosing = false;
    Option1_Click();
}

void Dialog::chooseOption2()
{
    m_choosing = true;
    Option2->setChecked(true);
    m_choosing = false;
    Option2_Click();
}

// Runs on each change of the tick, by the user or by setChecked from code. Unticking empties the
// boxes at once, but the files stay until OK.
void Dialog::Check1_Click()
{
    if (!Check1->isChecked()) {
        setFieldState(FieldState::Off);
        emptyBoxes();
        return;
    }
    // With no option checked yet, only the two options become available; okSteps refuses to save
    // until one is chosen.
    Option1->setEnabled(true);
    Option2->setEnabled(true);
    if (Option1->isChecked()) {
        setFieldState(FieldState::Mapi);
        emptyBoxes();
    } else if (Option2->isChecked()) {
        setFieldState(FieldState::Smtp);
        emptyBoxes();
        Text3->setText(QString::fromLatin1(DefaultPort));
    }
}

void Dialog::Option1_Click()
{
    setFieldState(FieldState::Mapi);
    emptyBoxes();
}

void Dialog::Option2_Click()
{
    setFieldState(FieldState::Smtp);
    emptyBoxes();
    // Must follow emptyBoxes, which clears the port as well.
    Text3->setText(QString::fromLatin1(DefaultPort));
}

void Dialog::Text3_Change()
{
    // Text that is no number is dropped whole, not trimmed back to its digits.
    if (!readsAsNumber(Text3->Text()))
        Text3->setText(QString());
}

void Dialog::Form_Load()
{
    Text1->setText(QString());
    refreshDataPath();
    if (TextFiles::exists(mailProfilePath())) {
        // Ticking can run Check1_Click, which empties the boxes, so the profile is put in
        // afterwards.
        Check1->setChecked(true);
        loadProfileLine(globals().mail);
        Text1->setText(globals().mail.mapiprofile);
    } else {
        Check1->setChecked(false);
        Text1->setText(QString());
        // Needed because unticking a box that is already unticked emits nothing, and Check1_Click
        // then does not run.
        setBox(Text1, false);
    }
}

// Refills the window from the files at each activation, so text not yet saved does not survive it.
// If both files exist, the SMTP part runs second and wins: its option ends up checked and the
// profile box is emptied again.
void Dialog::Form_Activate()
{
    MailSettings& mail = globals().mail;
    Text1->setText(QString());
    refreshDataPath();
    const bool haveProfile = TextFiles::exists(mailProfilePath());
    if (haveProfile) {
        Option1->setEnabled(true);
        Option2->setEnabled(true);
        // Both this call and the tick below may empty the boxes, so the text is set only after
        // them.
        chooseOption1();
        Check1->setChecked(true);
        loadProfileLine(mail);
        Text1->setText(mail.mapiprofile);
    }
    const bool haveServer = TextFiles::exists(smtpServerPath());
    if (haveServer) {
        Option1->setEnabled(true);
        Option2->setEnabled(true);
        chooseOption2();
        Check1->setChecked(true);
        SmtpServerFile::load(mail);
        Text2->setText(mail.smtpserver);
        Text3->setText(QString::number(mail.smtpport));
        Text4->setText(mail.smtpsender);
    }
    if (!haveProfile && !haveServer) {
        Check1->setChecked(false);
        // Called directly, since the tick may have been off already and would then send no signal.
        setFieldState(FieldState::Off);
        emptyBoxes();
    }
}

void Dialog::OKButton_Click()
{
    // okSteps returns early in many places; wrapping it here restores the pointer on each of those
    // paths.
    setMousePointer(pointer::Hourglass);
    okSteps();
    setMousePointer(pointer::Default);
}

bool Dialog::confirmDisable()
{
    return message(DisableQuestion, platform::mb::OKCancel | platform::mb::Question) == platform::mb::OK;
}

bool Dialog::fieldsValid(const QStringList& fields)
{
    for (const QString& field : fields) {
        if (SmtpMessage::hasLineBreak(field)) {
            message(NoLineBreaks, platform::mb::Exclamation);
            return false;
        }
    }
    return true;
}

bool Dialog::save(const QString& file, const QStringList& lines, const QString& otherFile)
{
    // The other transport's file goes only once the new one is in place.
    if (!WriteFailure::check(TextFiles::rewrite(file, lines), file))
        return false;
    // A missing other file counts as success. If deleting it fails, the new file is already in
    // place and the result is still false, so okSteps leaves the window open.
    return !TextFiles::exists(otherFile) || WriteFailure::check(TextFiles::remove(otherFile), otherFile);
}

// Checks come first, then the save, then the MAPI logon test, and only then is the window hidden
// and the shared settings reloaded. A failed step returns at once with the window still open.
void Dialog::okSteps()
{
    refreshDataPath();
    MailSettings& mail = globals().mail;
    const bool ticked = Check1->isChecked();
    const bool mapi = Option1->isChecked();
    const bool smtp = Option2->isChecked();
    if (ticked && !mapi && !smtp) {
        message(SelectOption, platform::mb::Exclamation);
        return;
    }

    const QString profileFile = mailProfilePath();
    const QString serverFile = smtpServerPath();
    if (!ticked) {
        // Switching e-mail off deletes the files of both transports; what is in memory stays.
        QStringList present;
        // The files present are collected first, so that the question is asked only when there is
        // something to delete; with neither file the window just closes.
        for (const QString& file : {profileFile, serverFile}) {
            if (TextFiles::exists(file))
                present << file;
        }
        if (!present.isEmpty()) {
            if (!confirmDisable())
                return;
            for (const QString& file : present) {
                if (!WriteFailure::check(TextFiles::remove(file), file))
                    return;
            }
        }
        Hide();
        return;
    }

    if (mapi) {
        if (Text1->Text().isEmpty()) {
            message(SpecifyProfile, platform::mb::Exclamation);
            return;
        }
        // The save has to come before the logon test, which reads the profile back from the file.
        // A failed logon therefore leaves the new profile saved.
        if (!fieldsValid({Text1->Text()}) || !save(profileFile, {Text1->Text()}, serverFile))
            return;
        if (!mapiLogonTest())
            return;
        // A test button keeps this window open behind its test window.
        if (!mail.testmailpending)
            Hide();
    } else {
        // Only SMTP is left here: a tick without any option was turned away above.
        if (Text2->Text().isEmpty() || Text3->Text().isEmpty() || Text4->Text().isEmpty()) {
            message(SpecifySmtp, platform::mb::Exclamation);
            return;
        }
        if (!fieldsValid({Text2->Text(), Text3->Text(), Text4->Text()}))
            return;
        if (SmtpMessage::hasAddressSeparator(Text4->Text())) {
            message(NoSeparators, platform::mb::Exclamation);
            return;
        }
        // The port box accepts any number, such as 70000 or 2.5, so the text is tested as a port
        // before it is written.
        if (!SmtpServerFile::port(Text3->Text())) {
            message(SpecifyPort, platform::mb::Exclamation);
            return;
        }
        if (!save(serverFile, {Text2->Text(), Text3->Text(), Text4->Text()}, profileFile))
            return;
        if (!mail.testmailpending)
            Hide();
    }
    // Reached only after a complete save. The pending flag is cleared last because both branches
    // above read it.
    refreschmailsettings();
    mail.testmailpending = false;
}

bool Dialog::mapiLogonTest()
{
    MailSettings& mail = globals().mail;
    loadProfileLine(mail);
    platform::AutomationError error;
    std::unique_ptr<platform::IMapiSession> session = pf().sys.mapi->CreateSession(error);
    // Logon's result replaces the error from CreateSession, so the one test below covers both
    // steps.
    if (session)
        error = session->Logon(toAnsi(mail.mapiprofile).toStdString(), false);
    // Logs off before the error box opens, so the session is not held while the user reads it.
    if (session)
        session->Logoff();
    if (error) {
        pf().ui.msg->MsgBox(QStringLiteral("Error : ") + fromAnsi(error.description) + QStringLiteral("\n\r\n\r"),
                            platform::mb::Critical, QString::fromLatin1(Title));
        return false;
    }
    return true;
}

// Brings the shared settings into line with the files. SMTP is read second and so wins when both
// files exist; with neither, usesmtp keeps its value.
void Dialog::refreschmailsettings()
{
    MailSettings& mail = globals().mail;
    if (TextFiles::exists(mailProfilePath())) {
        loadProfileLine(mail);
        mail.usesmtp = false;
    }
    if (SmtpServerFile::load(mail))
        mail.usesmtp = true;
}

void Dialog::CancelButton_Click()
{
    setMousePointer(pointer::Default);
    Hide();
    // The first pair of brackets fetches the stored function, the second calls it.
    if (hideSetupAlert())
        hideSetupAlert()();
}

void Dialog::Command1_Click()
{
    // The same test as in okSteps, made before the pending flag is set, so empty fields end here
    // without opening the test window.
    if (Check1->isChecked() && Option2->isChecked() &&
        (Text2->Text().isEmpty() || Text3->Text().isEmpty() || Text4->Text().isEmpty())) {
        message(SpecifySmtp, platform::mb::Exclamation);
        setMousePointer(pointer::Default);
        return;
    }
    // Must be set before OKButton_Click, where okSteps reads it to decide whether to hide this
    // window.
    globals().mail.testmailpending = true;
    OKButton_Click();
    Form7::get().Show();
}

void Dialog::Command2_Click()
{
    // The MAPI counterpart of the test in Command1_Click: an empty profile stops here, before
    // anything is saved.
    if (Check1->isChecked() && Option1->isChecked() && Text1->Text().isEmpty()) {
        message(SpecifyProfile, platform::mb::Exclamation);
        setMousePointer(pointer::Default);
        return;
    }
    globals().mail.testmailpending = true;
    OKButton_Click();
    Form8::get().Show();
}

} // namespace wl
