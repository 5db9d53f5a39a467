#include "console/Form1.h"

#include "alerts/Dialog.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "common/WriteFailure.h"
#include "console/Form5.h"
#include "console/ShellErrorText.h"
#include "platform/Platform.h"
#include "platform/Win32Types.h"
#include "report/Form9.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>

namespace wl {

namespace {

const QString kTitle = QStringLiteral("Wardline");
const QString kDeleteLogQuestion = QStringLiteral("Are you sure you want to delete the logfile ?");
constexpr char kHelpFile[] = "wdlhelp.chm";
constexpr int kLastShellError = 32;

// The desktop as the toolkit sees it: the active window stands for the foreground window.
Form1::ForegroundSample desktopSample(const QMenu& trayMenu)
{
    Form1::ForegroundSample sample;
    const QPoint cursor = QCursor::pos();
    sample.leftButtonPressed = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    sample.cursorX = cursor.x() * TwipsPerPixel;
    sample.cursorOnMenu = trayMenu.isVisible() && trayMenu.frameGeometry().contains(cursor);
    if (const QWidget* foreground = QApplication::activeWindow()) {
        const QRect frame = foreground->frameGeometry();
        sample.windowLeft = frame.left() * TwipsPerPixel;
        sample.windowRight = (frame.left() + frame.width()) * TwipsPerPixel;
    }
    return sample;
}

// Opens a file of the program's folder with the shell's default program; a failure is shown with its text. The
// path goes as the system's own, in characters the ANSI code page may not hold.
void openDocument(const QString& path, QString (*errorText)(int))
{
    const int result = platform::platform().sys.shell->ShellExecuteW(
        u"Open", QDir::toNativeSeparators(path).toStdU16String(), u"", u"", win32::SW_SHOWNORMAL);
    if (result <= kLastShellError)
        platform::platform().ui.msg->MsgBox(errorText(result), platform::mb::Critical, kTitle);
}

} // namespace

void Form1::trayCallback(int code)
{
    const bool inFront = mainwindowinfront ? mainwindowinfront() : isVisible() && isActiveWindow();
    traymessage = code;
    // A notification that arrives while the previous one is handled (the tray menu is open) is ignored.
    if (traybusy)
        return;
    traybusy = true;
    const QPointer<Form1> self(this);
    const auto done = qScopeGuard([self] {
        if (self)
            self->traybusy = false;
    });
    if (code == platform::tray::WM_LBUTTONDBLCLK)
        bringBack();
    else if (code == platform::tray::WM_RBUTTONUP && !inFront)
        platform::platform().ui.dialogs->PopupMenu(this, *mnuPopUp);
}

void Form1::bringBack()
{
    hiddentotray = false;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    Show();
}

void Form1::hideToTray()
{
    if (platform::platform().ui.tray->hostAvailable()) {
        hiddentotray = true;
        Hide();
    } else {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::trayHostChanged(bool available)
{
    if (programended)
        return;
    const bool shown = isVisible();
    const Qt::WindowStates state = windowState();
    // Without a tray host the window needs its task-bar entry: a new flag hides the window, so it is shown
    // again as it was.
    if (windowFlags().testFlag(Qt::Tool) != available) {
        setWindowFlag(Qt::Tool, available);
        if (shown) {
            setWindowState(state);
            show();
        }
    }
    if (available) {
        // Not before start-up has shown the window: its first activation adds the icon.
        if (shown || hiddentotray)
            addtrayicon();
    } else if (!shown && hiddentotray) {
        hiddentotray = false;
        setWindowState(state | Qt::WindowMinimized);
        show();
    }
}

void Form1::mnuPopUp_Click()
{
    globals().console.traymenuopen = true;
    Timer8->setEnabled(true);
}

Form1::WatchdogStep Form1::watchdogstep(const ForegroundSample& sample, bool menuOpen)
{
    // A click on the menu chooses an entry: only a click elsewhere counts.
    if (!sample.leftButtonPressed || sample.cursorOnMenu)
        return WatchdogStep::Nothing;
    if (sample.cursorX < sample.windowLeft || sample.cursorX > sample.windowRight)
        return WatchdogStep::StopWatching;
    return menuOpen ? WatchdogStep::CloseMenu : WatchdogStep::Nothing;
}

void Form1::Timer8_Timer()
{
    const ForegroundSample sample = sampleforeground ? sampleforeground() : desktopSample(*mnuPopUp);
    switch (watchdogstep(sample, globals().console.traymenuopen)) {
    case WatchdogStep::Nothing:
        return;
    case WatchdogStep::StopWatching:
        break;
    case WatchdogStep::CloseMenu:
        mnuPopUp->hide();
        break;
    }
    globals().console.traymenuopen = false;
    Timer8->setEnabled(false);
}

void Form1::Command11_Click()
{
    hideToTray();
}

void Form1::Command8_Click()
{
    Form9::get().Show();
}

void Form1::mnuChecknow_Click()
{
    Command9->click();
}

void Form1::mnuServicemonitor_Click()
{
    Command7_Click();
}

void Form1::mnuAllservices_Click()
{
    Command2_Click();
}

void Form1::mnuActiveservices_Click()
{
    Command6_Click();
}

void Form1::mnureport_Click()
{
    Form9::get().Show();
}

void Form1::mnuHide_Click()
{
    hideToTray();
}

void Form1::mnushowlogfile_Click()
{
    globals().console.datapath = Text7->Text();
    openDocument(DataFolder::path("jobs.log"), &ShellErrorText::logViewer);
}

void Form1::mnudeletelogfile_Click()
{
    globals().console.datapath = Text7->Text();
    if (platform::platform().ui.msg->MsgBox(kDeleteLogQuestion, platform::mb::OKCancel | platform::mb::Question,
                                            kTitle) != platform::mb::OK)
        return;
    const QString log = DataFolder::path(datafile::JobsLog);
    if (!TextFiles::exists(log))
        return;
    if (!WriteFailure::check(TextFiles::remove(log), log))
        return;
    if (!TextFiles::exists(log))
        WriteFailure::check(TextFiles::createEmpty(log), log);
}

void Form1::mnusetemailoptions_Click()
{
    Dialog::get().Show();
}

void Form1::mnuAbout_Click()
{
    Form5::get().Show();
}

void Form1::mnuhelp_Click()
{
    openDocument(DataFolder::resolve(DataFolder::programFolder(), kHelpFile), &ShellErrorText::help);
}

void Form1::mnuTrayinfo_Click()
{
    Form5::get().Show();
}

void Form1::mnuTrayMaximize_Click()
{
    bringBack();
}

void Form1::mnutrayChecknow_Click()
{
    Command9->click();
}

void Form1::trymnushowreport_Click()
{
    Form9::get().Show();
}

void Form1::mnushowall_Click()
{
    Command2->click();
}

void Form1::mnushowactive_Click()
{
    Command6->click();
}

} // namespace wl
