#include "console/Form1.h"

#include "alerts/Form4.h"
#include "alerts/SmtpServerFile.h"
#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/FoldedName.h"
#include "common/Globals.h"
#include "common/NoWaiting.h"
#include "common/ServerFilePath.h"
#include "common/SettingsFile.h"
#include "common/TextFiles.h"
#include "common/Val.h"
#include "common/WriteFailure.h"
#include "monitoring/Form2.h"
#include "monitoring/JobLogLine.h"
#include "platform/Platform.h"
#include "platform/Win32Types.h"
#include "platform/ui/WindowFit.h"

#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace wl {

namespace {

const QString kTitle = QStringLiteral("Wardline");
const QString kCaption = QStringLiteral(" Wardline  Version 3.0     ");
const QString kMonitored = QStringLiteral("monitored");

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

platform::Platform& pf()
{
    return platform::platform();
}

// The path of a file in the DataFolder, with datapath refreshed from the main window's Text7.
QString dataFile(Form1& f, const char* name)
{
    globals().console.datapath = f.Text7->Text();
    return DataFolder::path(QString::fromLatin1(name));
}

// The toolkit's CInt: a number rounded to the nearest integer (halves to even), none when the result does
// not fit 16 bits.
std::optional<std::int16_t> toInteger16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}


// A stored window position in twips; none when the number cannot be a position.
std::optional<int> storedTwips(const NumberText& value)
{
    const double number = value.value();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<int>::max() / 2)
        return std::nullopt;
    return static_cast<int>(number);
}

void removeTrayIcon(Form1& f)
{
    f.trayicondata.cbSize = 88;
    f.trayicondata.uID = 1;
    pf().ui.tray->Shell_NotifyIconA(platform::tray::NIM_DELETE, f.trayicondata);
}

void stopSound()
{
    pf().sys.sound->PlaySoundA(std::nullopt, 0);
}

// Nothing is saved before start-up has let this copy run and filled the servers pane: a second copy or a
// half-filled pane must not replace the user's files.
void saveFiles(Form1& f)
{
    if (!f.startupsettled)
        return;
    f.writecomputerlist();
    writesettings();
}

// The names start-up has told of so far (refused, or their file left alone): a name in Computers and in
// Computerlist is told once. Held case-folded, as file names are found without regard to letter case.
QSet<QString>& toldAtStart()
{
    static QSet<QString> names;
    return names;
}

// The names start-up has let in so far: a name in Computers and in Computerlist is looked at once.
QSet<QString>& acceptedAtStart()
{
    static QSet<QString> names;
    return names;
}

// False for a name that cannot be a server's file; the first refusal of a name shows "Invalid Servername !"
// with the name, the first meeting of a server whose file is left as it is says so. A blank line is no name.
// The file is looked at once for both: when read is given, what was found goes there.
bool acceptAtStart(Form1& f, const QString& name, std::optional<ServerFileRead>* read = nullptr)
{
    if (acceptedAtStart().contains(name))
        return true;
    if (name.trimmed().isEmpty())
        return false;
    const QString folded = foldedName(name);
    const bool told = toldAtStart().contains(folded);
    if (!told)
        toldAtStart().insert(folded);
    globals().console.datapath = f.Text7->Text();
    if (told && !read) {
        if (!isServerFileName(name))
            return false;
        acceptedAtStart().insert(name);
        return true;
    }
    std::optional<ServerFileRead> looked = lookAtServerFile(name);
    if (!looked) {
        if (!told)
            pf().ui.msg->MsgBox(QStringLiteral("Invalid Servername !  ") + name, platform::mb::Information, kTitle);
        return false;
    }
    // Said without waiting: start-up's scope holds until the first check.
    if (!told)
        f.fileleftalone(name, *looked);
    acceptedAtStart().insert(name);
    if (read)
        *read = std::move(looked);
    return true;
}

// The lines of Computers and the names of Computerlist as they stand, blank ones left out.
QStringList listedServers(Form1& f)
{
    QStringList names = TextFiles::readAllLines(dataFile(f, datafile::Computers));
    for (const QString& line : TextFiles::readAllLines(dataFile(f, datafile::Computerlist)))
        names << Form1::computerlistentry(line).name;
    names.removeIf([](const QString& name) { return name.trimmed().isEmpty(); });
    return names;
}

// What the program found beside itself, and the temporary files that its own interrupted rewrites left: of a
// data file or of a listed server, and nothing else.
void clearLeftovers(Form1& f)
{
    const QString folder = f.Text7->Text();
    const QStringList listed = listedServers(f);
    noteKeptEntries(folder, listed);
    TextFiles::removeInterruptedRewrites(folder, DataFolder::fileNames() + listed);
}

// Start-up from step 13 on: each step by itself, a failing one skipped.
void fillChooser(Form1& f)
{
    f.Combo1->Clear();
    const QStringList servers = TextFiles::readAllLines(dataFile(f, datafile::Computers));
    for (const QString& server : servers) {
        std::optional<ServerFileRead> read;
        if (!acceptAtStart(f, server, &read)) {
            if (f.programended)
                return;
            continue;
        }
        if (read)
            f.lookinfile(server, *read);
        else
            f.lookinfile(server);
        if (f.programended)
            return;
        f.Combo1->AddItem(server);
    }
}

void createComputerlist(Form1& f)
{
    const QString computers = dataFile(f, datafile::Computers);
    const QString computerlist = dataFile(f, datafile::Computerlist);
    if (!TextFiles::exists(computers) || QFileInfo::exists(computerlist))
        return;
    QStringList lines;
    for (int i = 0; i < f.Combo1->ListCount(); ++i)
        lines << f.Combo1->List(i) + u'\t' + kMonitored;
    WriteFailure::check(TextFiles::rewrite(computerlist, lines), computerlist);
}

void fillServersPane(Form1& f)
{
    const QString path = dataFile(f, datafile::Computerlist);
    const QFileInfo info(path);
    f.computerlistunreadable = info.exists() && !(info.isFile() && info.isReadable());
    const QStringList lines = f.computerlistunreadable ? QStringList() : TextFiles::readAllLines(path);
    for (const QString& line : lines) {
        const Form1::ComputerlistEntry entry = Form1::computerlistentry(line);
        // A name that cannot be a server's file name never enters the pane.
        if (!acceptAtStart(f, entry.name)) {
            if (f.programended)
                return;
            continue;
        }
        f.pingserver(entry.name);
        if (f.programended)
            return;
        const bool answered = globals().console.lastpingresult.startsWith(u'0');
        const int icon = entry.monitored ? (answered ? Form1::IconMonitoredReachable : Form1::IconMonitoredUnreachable)
                                         : (answered ? Form1::IconReachable : Form1::IconUnreachable);
        f.ListView2->addItem(entry.name, icon);
    }
    // Laid out before the window is first painted: its rows are then part of that paint.
    f.ListView2->showPendingRows();
    f.startupsettled = true;
    acceptedAtStart().clear();
}

void chooseFirstServer(Form1& f)
{
    if (f.Combo1->ListCount() > 0)
        f.Combo1->setListIndex(0);
    if (f.programended)
        return;
    f.Text1->setText(f.Combo1->Text());
}

void loadSmtpSettings(Form1& f)
{
    globals().console.datapath = f.Text7->Text();
    if (SmtpServerFile::load(globals().mail))
        globals().mail.usesmtp = true;
}

void createMissingFiles(Form1& f)
{
    const QString jobs = dataFile(f, datafile::JobsLog);
    // A log that cannot be made is said here, and not again by the first cycles.
    if (!TextFiles::exists(jobs) && !WriteFailure::check(TextFiles::createEmpty(jobs), jobs))
        globals().console.joblogfailurereported = true;
    const QString interval = dataFile(f, datafile::Interval);
    if (!TextFiles::exists(interval))
        WriteFailure::check(TextFiles::rewrite(interval, {QStringLiteral("30")}), interval);
}

// After the job log is made: a line for each write that failed since start-up began.
void logStartUpFailures(Form1& f)
{
    const QStringList lines = WriteFailure::StartUp::takeLogLines();
    globals().console.datapath = f.Text7->Text();
    for (const QString& line : lines)
        JobLogLine::append({line});
}

void pause()
{
    pf().ui.events->DoEvents();
    pf().sys.clock->Sleep(1000);
    pf().ui.events->DoEvents();
}

void loadInterval(Form1& f)
{
    const LinesRead read = TextFiles::readLines(dataFile(f, datafile::Interval), 1);
    if (!read.lines.isEmpty())
        f.intervalline = read.lines[0];
    Form2& setup = Form2::get();
    if (f.programended)
        return;
    setup.Label5->setText(f.intervalline);
    ConsoleState& c = globals().console;
    c.scaninterval = setup.Label5->text();
    if (const std::optional<std::int16_t> value = toInteger16(-val(c.scaninterval)))
        setup.VScroll1->setValue(*value);
}

void startScheduler(Form1& f)
{
    f.Timer5->setInterval(1000);
    f.Timer5->setEnabled(true);
}

} // namespace

void Form1::setEndHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

// ---- The ways out ------------------------------------------------------------------------------------

void Form1::Command4_Click()
{
    SettingsValues& s = globals().settings;
    s.mainleft = NumberText::fromNumber(Left());
    s.maintop = NumberText::fromNumber(Top());
    saveFiles(*this);
    stopSound();
    removeTrayIcon(*this);
    endProgram();
}

void Form1::mnuExit_Click()
{
    stopSound();
    removeTrayIcon(*this);
    endProgram();
}

void Form1::mnuTrayExit_Click()
{
    removeTrayIcon(*this);
    endProgram();
}

void Form1::closeRequest(int mode)
{
    // The session ending or a signal: nobody is there to answer a box.
    if (mode == unloadmode::AppWindows || mode == unloadmode::AppTaskManager)
        WriteFailure::setUnattended(true);
    stopSound();
    SettingsValues& s = globals().settings;
    if (Left() > 0)
        s.mainleft = NumberText::fromNumber(Left());
    if (Top() > 0)
        s.maintop = NumberText::fromNumber(Top());
    saveFiles(*this);
    removeTrayIcon(*this);
    endProgram();
}

void Form1::endProgram()
{
    programended = true;
    for (WindowTimer* timer : {Timer1, Timer2, Timer5, Timer6, Timer8, Timer9})
        timer->setEnabled(false);
    if (endHandler()) {
        endHandler()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

// ---- Start-up ------------------------------------------------------------------------------------------

void Form1::Form_Load()
{
    ConsoleState& c = globals().console;
    SettingsValues& s = globals().settings;

    s.settingsend = QStringLiteral("eof");
    c.showallservices = true;
    toldAtStart().clear();
    acceptedAtStart().clear();
    Timer1->setEnabled(false);

    setMousePointer(pointer::Hourglass);
    Command9->setEnabled(false);
    mnuChecknow->setEnabled(false);

    Text7->hide();
    Text7->setText(DataFolder::programFolder());
    c.datapath = Text7->Text();
    // Start-up looks up many names in the folder, most of them there as given: one listing serves the others
    // until the pause.
    std::optional<DataFolder::ListingScope> listing;
    listing.emplace(c.datapath);

    readsettings();

    Timer6->setEnabled(false);
    for (QWidget* store : std::initializer_list<QWidget*>{List3, List1, List4, Text8, Text9, Text1, Combo1})
        store->hide();
    for (TextBox* box : {Text2, Text3, Text4, Text5, Text6})
        box->setReadOnly(true);
    Text8->setText(QString());
    Text9->setText(QString());

    ListView1->addColumn(QStringLiteral("Services:"), 3900);
    ListView1->setHeaderHidden(true);
    ListView2->addColumn(QStringLiteral("Servers:"), 2200);
    ListView2->setHeaderHidden(true);

    platform::OsVersionInfo version;
    if (!pf().sys.system->GetVersionExA(win32::OSVERSIONINFO_SIZE, version) ||
        version.platformId != win32::VER_PLATFORM_WIN32_NT) {
        pf().ui.msg->MsgBox(QStringLiteral("This Program is designed for Windows NT/2000/XP only !         "),
                            platform::mb::Exclamation, kTitle);
        removeTrayIcon(*this);
        endProgram();
        return;
    }

    c.editmode = false;
    setWindowTitle(kCaption);

    std::string computer = pf().sys.system->GetComputerNameA();
    if (const std::string::size_type nul = computer.find('\0'); nul != std::string::npos)
        computer.resize(nul);
    const QString localName = fromAnsi(computer).left(127);
    c.currentserver = localName;
    Text1->setText(localName);
    c.localcomputer = localName;
    for (TextBox* box : {Text2, Text3, Text4, Text5, Text6})
        box->setText(QString());
    Form4::get().Text1->setText(QString());

    platform::ISingleInstance& instance = *pf().sys.instance;
    if (instance.PrevInstance()) {
        setWindowTitle(QStringLiteral("Form1"));
        instance.ActivatePrevInstance();
        removeTrayIcon(*this);
        pf().ui.msg->MsgBox(QStringLiteral("Only one Instance allowed !         "), platform::mb::Critical, kTitle);
        endProgram();
        return;
    }
    // A data folder that cannot hold the lock cannot keep a second copy off its files: this copy does not run.
    if (const std::uint32_t error = instance.ClaimError(); error != win32::ERROR_SUCCESS) {
        removeTrayIcon(*this);
        pf().ui.msg->MsgBox(QStringLiteral("Lock of the data folder failed.   Error  ") + QString::number(error),
                            platform::mb::Critical, kTitle);
        endProgram();
        return;
    }
    // Only the copy that holds the folder clears what interrupted rewrites left in it.
    clearLeftovers(*this);
    instance.setActivationHandler([this] {
        if (programended)
            return;
        bringBack();
    });

    if (s.mainleft.value() != 0) {
        const std::optional<int> left = storedTwips(s.mainleft);
        const std::optional<int> top = storedTwips(s.maintop);
        if (left && top) {
            setLeft(*left);
            setTop(*top);
            platform::bringOntoScreen(*this);
        }
    }

    // The program is reached through its window and its tray icon only: no task-bar button, unless the
    // desktop has no tray host.
    setWindowFlag(Qt::Tool, pf().ui.tray->hostAvailable());
    Show();

    {
        // Up to the first check nothing waits for a person: a file start-up cannot write is told in a notice
        // and in the job log, and start-up goes on with what it read.
        const NoWaiting noWaiting;
        const WriteFailure::StartUp startUp;
        for (void (*step)(Form1&) : {fillChooser, createComputerlist, fillServersPane, chooseFirstServer}) {
            if (programended)
                return;
            step(*this);
        }
        if (programended)
            return;
        checkmailprofile();
        for (void (*step)(Form1&) : {loadSmtpSettings, createMissingFiles}) {
            if (programended)
                return;
            step(*this);
        }
        if (programended)
            return;
        logStartUpFailures(*this);
    }
    listing.reset();
    pause();
    if (programended)
        return;
    loadInterval(*this);
    if (programended)
        return;
    checkintervall(Form2::get().Label5->text());
    if (programended)
        return;
    startScheduler(*this);
}

void Form1::Form_Activate()
{
    SettingsValues& s = globals().settings;
    if (Left() > 0)
        s.mainleft = NumberText::fromNumber(Left());
    if (Top() > 0)
        s.maintop = NumberText::fromNumber(Top());

    Label10->hide();
    globals().console.datapath = Text7->Text();
    addtrayicon();
}

void Form1::addtrayicon()
{
    trayicondata.cbSize = 88;
    trayicondata.uID = 1;
    trayicondata.uFlags = 7;
    trayicondata.uCallbackMessage = 0x200;
    trayicondata.icon = windowIcon();
    trayicondata.tip = QStringLiteral(" Wardline ") + QChar(u'\0');
    trayicondata.tip = trayicondata.tip.leftJustified(64, u' ');
    pf().ui.tray->Shell_NotifyIconA(platform::tray::NIM_ADD, trayicondata);
}

void Form1::Form_QueryUnload(bool& cancel, int unloadMode)
{
    closeRequest(unloadMode);
    // Reached only where ending returned (an embedding keeps the process): the window stays as it ended.
    cancel = programended;
}

} // namespace wl
