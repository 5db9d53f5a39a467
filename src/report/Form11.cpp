/*
 * Lets the user edit the automatic-export settings and writes them back on OK. Form_Load copies
 * the stored settings into the widgets, and Check1_Click then fills and enables the fields or
 * empties and disables them. While the count is edited, Text2_Change corrects it on the spot.
 * Command2_Click checks the fields before it stores anything, whereas Command3_Click closes
 * without storing. Enter is handled by the form itself, through the one button held in m_default.
 */
#include "report/Form11.h"

#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/Val.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace wl {

namespace {

constexpr char Title[] = "Wardline";
constexpr char NoPathText[] = "Please enter valid path and filename !";
constexpr char NoCountText[] = "Please enter valid count of items !";
constexpr int CountLimit = 10000;
constexpr int CountFloor = 10;
// The number of digits in CountLimit.
constexpr int CountLength = 5;

// A text that reads as a number as a whole: blanks around it, a sign, digits with a decimal part, an exponent.
bool isNumeric(const QString& text)
{
    // The whole text has to match: " -12.5 " and "1e3" pass, while "12abc", "." and an empty text
    // do not. D counts as an exponent letter like E.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?\\s*(\\d+\\.?\\d*|\\.\\d+)([eEdD][-+]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace

Form11::Form11()
{
    setWindowTitle("Automate");
    setFixedBorder();
    auto* root = new QVBoxLayout(this);
    Frame1 = new QGroupBox("Automate:", this);
    auto* grid = new QGridLayout(Frame1);
    Check1 = new QCheckBox("Automatically export contents of report in file if count of entries is >=", Frame1);
    Text2 = new TextBox(Frame1);
    Text2->setFixedWidth(60);
    grid->addWidget(Check1, 0, 0, 1, 3);
    grid->addWidget(Text2, 0, 3);
    Option1 = new QRadioButton("Append", Frame1);
    Option2 = new QRadioButton("Overwrite", Frame1);
    grid->addWidget(Option1, 1, 0);
    grid->addWidget(Option2, 1, 1);
    Label3 = new QLabel("Path \\ Filename:", Frame1);
    grid->addWidget(Label3, 2, 0, 1, 4);
    Text1 = new TextBox(Frame1);
    Command1 = new QPushButton("Browse...", Frame1);
    grid->addWidget(Text1, 3, 0, 1, 3);
    grid->addWidget(Command1, 3, 3);
    Label1 = new QLabel("After automatically exporting the contents the report will be cleared !!", Frame1);
    grid->addWidget(Label1, 4, 0, 1, 4);
    root->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton("&OK", this);
    Command3 = new QPushButton("&Cancel", this);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    root->addLayout(buttons);
    // Auto-default is off so that m_default alone decides which button Enter presses.
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setAutoDefault(false);
    setDefaultButton(Command2);

    // Bound to clicked, which setChecked does not emit; code that sets the box has to call
    // Check1_Click itself.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Text2->Change = [this] { Text2_Change(); };
}

Form11::~Form11() = default;

double Form11::exportCount(const QString& stored)
{
    if (!isNumeric(stored))
        return CountFloor;
    // A fraction within the limits is kept: "12.5" gives 12.5, "3" gives 10 and "50000" gives
    // 10000.
    return std::clamp(val(stored), static_cast<double>(CountFloor), static_cast<double>(CountLimit));
}

void Form11::Form_Load()
{
    const SettingsValues& s = globals().settings;
    Text1->setText(s.autoexportpath);
    Text2->setText(s.autoexportcount.text());
    if (Check1->isChecked() != s.autoexport) {
        Check1->setChecked(s.autoexport);
        Check1_Click();
    }
    // Exactly one option gets checked; as radio buttons in the same frame they exclude each other.
    if (s.autoexportoverwrite)
        Option2->setChecked(true);
    else
        Option1->setChecked(true);
    // Needed even when the branch above was skipped: with the export off and the box already
    // unchecked, this call is what empties and disables the fields.
    Check1_Click();
}

void Form11::setFieldsEnabled(bool enabled)
{
    // The text boxes take the window's colour while disabled, so they look as inactive as they
    // are.
    const QColor back = QApplication::palette().color(enabled ? QPalette::Base : QPalette::Window);
    for (TextBox* box : {Text1, Text2}) {
        box->setEnabled(enabled);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Command1})
        w->setEnabled(enabled);
}

void Form11::Check1_Click()
{
    const SettingsValues& s = globals().settings;
    if (Check1->isChecked()) {
        setFieldsEnabled(true);
        // Reads the stored settings again, so switching the box off and on discards edits that
        // were not saved.
        Text1->setText(s.autoexportpath);
        Text2->setText(s.autoexportcount.text());
    } else {
        Text1->setText(QString());
        Text2->setText(QString());
        setFieldsEnabled(false);
    }
}

void Form11::Text2_Change()
{
    // Each step reads the box afresh: a step that writes it has run the whole rule again.
    if (!isNumeric(Text2->Text()))
        Text2->setText(QString());
    // Limits the value from both sides: "20000" turns into "10000" and "5" into "10". The lower
    // test is against 9, so a fraction such as 9.5 passes here and is raised to 10 by exportCount.
    if (val(Text2->Text()) >= CountLimit)
        Text2->setText(QString::number(CountLimit));
    if (val(Text2->Text()) <= CountFloor - 1)
        Text2->setText(QString::number(CountFloor));
    if (Text2->Text().length() >= CountLength)
        Text2->setMaxLength(CountLength);
}

void Form11::Command1_Click()
{
    const std::optional<QString> folder =
        platform::platform().ui.dialogs->BrowseForFolder(this, QStringLiteral("Choose Folder:"));
    // Nothing chosen leaves the path as it was.
    if (!folder || folder->isEmpty())
        return;
    // The path as the system writes it: a dialog may give it with '/'.
    const qsizetype nul = folder->indexOf(QChar(u'\0'));
    // Cut at the first NUL, if there is one, then closed with a separator so that the file name
    // can be typed right behind it. On Windows "C:/Logs" becomes "C:\Logs" plus that separator.
    Text1->setText(QDir::toNativeSeparators((nul < 0 ? *folder : folder->left(nul)) + DataFolder::separator));
    Text1->setFocus();
    setDefaultButton(Command1);
}

void Form11::Command2_Click()
{
    auto& msg = *platform::platform().ui.msg;
    // Both checks come before the first write, so a refused OK leaves the settings unchanged and
    // the window open. With the export off, empty fields are accepted.
    if (Check1->isChecked() && Text1->Text().isEmpty()) {
        msg.MsgBox(QString::fromLatin1(NoPathText), platform::mb::Information, QString::fromLatin1(Title));
        return;
    }
    if (Check1->isChecked() && Text2->Text().isEmpty()) {
        msg.MsgBox(QString::fromLatin1(NoCountText), platform::mb::Information, QString::fromLatin1(Title));
        return;
    }
    SettingsValues& s = globals().settings;
    s.autoexport = Check1->isChecked();
    s.autoexportoverwrite = Option2->isChecked();
    s.autoexportpath = Text1->Text();
    const double count = val(Text2->Text());
    // Whole counts are stored as numbers, others as text: "250" becomes the number 250, "12.5" the
    // text "12.5". Below 1e15 a double holds whole numbers exactly, so the cast loses nothing.
    if (count == std::floor(count) && std::abs(count) < 1e15)
        s.autoexportcount.setNumber(static_cast<qint64>(count));
    else
        s.autoexportcount.setText(QString::number(count));
    Hide();
    Unload();
}

void Form11::Command3_Click()
{
    Hide();
    Unload();
}

void Form11::setDefaultButton(QPushButton* button)
{
    // The old button gives up its mark first, so no two of them show as default; at the first call
    // there is none.
    if (m_default)
        m_default->setDefault(false);
    m_default = button;
    m_default->setDefault(true);
}

void Form11::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the one on the keypad. If the default button is disabled, the key goes on to
    // Form like any other.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_default && m_default->isEnabled()) {
        m_default->click();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace wl
