#include "monitoring/Form10.h"

#include "common/Globals.h"
#include "common/ServerFilePath.h"
#include "common/TextFiles.h"
#include "common/WriteFailure.h"
#include "console/Form1.h"
#include "monitoring/ServerFile.h"
#include "monitoring/SetupTexts.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <optional>

namespace wl {

namespace {

constexpr char kCaption[] = "Server Properties";
constexpr char kInvalidName[] = "Invalid Servername !";
constexpr char kFrameCaption[] = "Properties:";
constexpr char kFramePrefix[] = "Properties of : ";

constexpr char kServernameHeader[] = "[Servername / Alias:]";
constexpr char kAddressHeader[] = "[IP Address / Subnet:]";
constexpr char kRoleHeader[] = "[Role / Priority:]";
constexpr char kLocationHeader[] = "[Location / Department:]";
constexpr char kResponsiblesHeader[] = "[Responsibles / Contact:]";
constexpr char kStaffActionsHeader[] = "[Action list for monitoring staff]";
constexpr char kRemarksHeader[] = "[Remarks / Comments:]";
constexpr char kEndHeader[] = "[EOF]";
constexpr char kFileGone[] = "The file of this server does not exist any more, the properties were not saved !";

const QString kCrLf = QStringLiteral("\r\n");

void message(const QString& text, int style)
{
    platform::platform().ui.msg->MsgBox(text, style, setuptext::Title);
}

// The server file's path; none, after the message, for a name that makes no file of the folder.
std::optional<QString> serverPath(const QString& server)
{
    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        globals().console.datapath = main->Text7->Text();
    std::optional<QString> path = serverFilePath(server);
    if (!path)
        WriteFailure::report(FileResult::failure(fileerror::PathFileAccess), server);
    return path;
}

// The lines of the file, read one after the other; a read past the end fails.
class LineCursor final {
public:
    explicit LineCursor(QStringList lines) : m_lines(std::move(lines)) {}
    bool read(QString& line)
    {
        if (m_next >= m_lines.size())
            return false;
        line = m_lines[m_next++];
        return true;
    }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

// A one-line value stays one line in the file.
QString oneLine(const QString& text)
{
    QString out = text;
    out.replace(kCrLf, QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

} // namespace

Form10::Form10()
{
    buildWindow();
}

Form10::~Form10() = default;

void Form10::buildWindow()
{
    setWindowTitle(kCaption);
    setFixedBorder();
    auto* root = new QVBoxLayout(this);
    Frame1 = new QGroupBox(kFrameCaption, this);

    auto addLabel = [this](const char* text) { return new QLabel(text, Frame1); };
    Label1 = addLabel("Servername / Alias:");
    Label2 = addLabel("IP Address / Subnet:");
    Label4 = addLabel("Role / Priority:");
    Label3 = addLabel("Location / Department:");
    Label5 = addLabel("Responsibles / Contact:");
    Label6 = addLabel("Action list for monitoring staff:");
    Label7 = addLabel("Remarks / Comments:");
    Label8 = addLabel("Monitored Services:");
    Text1 = new TextBox(Frame1);
    Text2 = new TextBox(Frame1);
    Text3 = new TextBox(Frame1);
    Text4 = new TextBox(Frame1);
    auto multiLine = [this] {
        auto* box = new QPlainTextEdit(Frame1);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return box;
    };
    Text5 = multiLine();
    Text6 = multiLine();
    Text7 = multiLine();
    List2 = new ListBox(Frame1);

    // Left column: the four one-line fields and the services; right column: the three texts.
    auto* left = new QVBoxLayout;
    for (auto [label, box] :
         {std::pair<QLabel*, QWidget*>{Label1, Text1}, {Label2, Text2}, {Label4, Text3}, {Label3, Text4}}) {
        left->addWidget(label);
        left->addWidget(box);
    }
    left->addWidget(Label8);
    left->addWidget(List2, 1);
    auto* right = new QVBoxLayout;
    for (auto [label, box] : {std::pair<QLabel*, QWidget*>{Label5, Text5}, {Label6, Text6}, {Label7, Text7}}) {
        right->addWidget(label);
        right->addWidget(box, 1);
    }
    auto* columns = new QHBoxLayout(Frame1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    root->addWidget(Frame1, 1);

    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton("&Cancel", this);
    Command1 = new QPushButton("&OK", this);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    root->addLayout(buttons);

    Text8 = new QPlainTextEdit(this);
    List1 = new ListBox(this);
    Text9 = new TextBox(this);
    resize(8400 / TwipsPerPixel, 6900 / TwipsPerPixel);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Form10::Form_Load()
{
    Text8->hide();
    List1->hide();
    Text9->hide();
}

QString Form10::multiLineText(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(u'\n', kCrLf);
    return text;
}

void Form10::setMultiLineText(QPlainTextEdit* box, const QString& text)
{
    QString plain = text;
    plain.replace(kCrLf, QStringLiteral("\n"));
    box->setPlainText(plain);
}

void Form10::emptyAll()
{
    for (TextBox* box : {Text1, Text2, Text3, Text4})
        box->setText(QString());
    for (QPlainTextEdit* box : {Text5, Text6, Text7, Text8})
        box->clear();
    List1->Clear();
    List2->Clear();
}

void Form10::showFor(const QString& server)
{
    if (Form1* main = DefaultInstance<Form1>::ifLoaded())
        globals().console.datapath = main->Text7->Text();
    // A name that cannot be a server's file has no properties: its file is never read or made.
    if (!isServerFileName(server)) {
        platform::platform().ui.msg->MsgBox(QString::fromLatin1(kInvalidName), platform::mb::Information,
                                            QStringLiteral("Wardline"));
        return;
    }
    // Nor are they read out of, or written into, a file that is left as it is.
    if (Form1* main = DefaultInstance<Form1>::ifLoaded(); main && main->fileleftalone(server))
        return;
    emptyAll();
    Frame1->setTitle(kFramePrefix + server);
    Text9->setText(server);
    // Without a file to read and to write there is nothing to show.
    const std::optional<QString> path = serverPath(server);
    if (!path) {
        Unload();
        return;
    }
    if (!TextFiles::exists(*path)) {
        if (!WriteFailure::check(TextFiles::createEmpty(*path), *path)) {
            Unload();
            return;
        }
    }
    readFile(*path);
    Text8->clear();
    Show();
}

void Form10::readFile(const QString& path)
{
    LineCursor file(TextFiles::readAllLines(path));
    QString line;

    // The service part, up to the marker, which is used up.
    while (file.read(line)) {
        if (line == QLatin1String(ServerFile::PropertiesMarker))
            break;
        List1->AddItem(line);
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon >= 0)
            List2->AddItem(line.left(semicolon));
    }

    // One line after each one-line header; a line that is not the header leaves its field empty.
    const std::array<std::pair<const char*, TextBox*>, 4> oneLineSections{
        {{kServernameHeader, Text1}, {kAddressHeader, Text2}, {kRoleHeader, Text3}, {kLocationHeader, Text4}}};
    for (const auto& [header, box] : oneLineSections) {
        if (!file.read(line) || line != QLatin1String(header))
            continue;
        if (file.read(line))
            box->setText(line);
    }

    // The "[Responsibles / Contact:]" header, not looked at.
    file.read(line);

    // Every line up to the closing header, joined with CR LF.
    const std::array<std::pair<const char*, QPlainTextEdit*>, 3> multiLineSections{
        {{kStaffActionsHeader, Text5}, {kRemarksHeader, Text6}, {kEndHeader, Text7}}};
    for (const auto& [closing, box] : multiLineSections) {
        Text8->clear();
        QString buffer;
        while (file.read(line)) {
            if (line == QLatin1String(closing))
                break;
            buffer += line + kCrLf;
            setMultiLineText(box, buffer.chopped(kCrLf.size()));
        }
        setMultiLineText(Text8, buffer);
    }
}

void Form10::Command1_Click()
{
    // On any failure the box says so and the window stays with what was typed.
    const std::optional<QString> path = serverPath(Text9->Text());
    if (!path)
        return;
    // The service part as the file holds it now: the setup window may have rewritten it meanwhile.
    QStringList current;
    if (!WriteFailure::check(TextFiles::readExisting(*path, current), *path))
        return;
    // A file removed while the window was open (its server was removed) is not made again.
    if (!TextFiles::exists(*path)) {
        message(kFileGone, platform::mb::Exclamation);
        return;
    }
    const qsizetype marker = current.indexOf(QString::fromLatin1(ServerFile::PropertiesMarker));
    QStringList out = marker < 0 ? current : current.mid(0, marker);
    out << QString::fromLatin1(ServerFile::PropertiesMarker);
    const std::array<std::pair<const char*, TextBox*>, 4> oneLineSections{
        {{kServernameHeader, Text1}, {kAddressHeader, Text2}, {kRoleHeader, Text3}, {kLocationHeader, Text4}}};
    for (const auto& [header, box] : oneLineSections)
        out << QString::fromLatin1(header) << oneLine(box->Text());
    const std::array<std::pair<const char*, QPlainTextEdit*>, 3> multiLineSections{
        {{kResponsiblesHeader, Text5}, {kStaffActionsHeader, Text6}, {kRemarksHeader, Text7}}};
    for (const auto& [header, box] : multiLineSections)
        out << QString::fromLatin1(header) << multiLineText(box).split(kCrLf);
    out << QString::fromLatin1(kEndHeader);

    if (!WriteFailure::check(TextFiles::rewrite(*path, out), *path))
        return;
    Hide();
    Unload();
}

void Form10::Command2_Click()
{
    Hide();
    Unload();
}

} // namespace wl
