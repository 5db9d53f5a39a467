/*
 * Carries out alert actions: a repeating beep, a looping sound, a service start and a program
 * start, and the reset that ends the noise. Each action refreshes the shared data path, does its
 * work and then puts one outcome line both in the job log and in its own field of
 * globals().results. A failed service or program start leaves the same line in check.lasterror as
 * well. Timer6 carries the beeping between calls: subalert switches it on, each tick sounds a
 * tone, and resetAlarm switches it off.
 */
#include "console/Form1.h"

#include "common/Ansi.h"
#include "common/Globals.h"
#include "common/JobsLog.h"
#include "platform/Platform.h"
#include "platform/ScopedScHandle.h"
#include "platform/Win32Types.h"

namespace wl {

namespace {

void refreshDataPath()
{
    globals().console.datapath = Form1::get().Text7->Text();
}

// An action's line in the job log. A line that cannot be written is lost; the action keeps its outcome.
void appendActionLine(const QString& line)
{
    JobsLog::append(line);
}

// The reason words of a failed program start, by shell result.
QString startErrorReason(int code)
{
    static const struct {
        int code;
        const char* text;
    } reasons[] = {
        {2, " File not found! "},
        {3, " Path not found! "},
        {5, "Access denied !  "},
        {8, "  Low memory!    "},
        {32, " DLL not found!  "},
        {26, " Access violation occured! "},
        {27, " Unreliable file Association! "},
        {28, " DDE Time out "},
        {29, " DDE transaction failed! "},
        {30, " DDE bussy! "},
        {31, " No Application for file extention! "},
        {11, " Currupt EXE File! "},
    };
    // A code outside the table gives an empty string, so the caller's line then ends after the
    // program name and a blank.
    for (const auto& r : reasons) {
        if (r.code == code)
            return QString::fromLatin1(r.text);
    }
    return QString();
}

} // namespace

void Form1::subalert()
{
    refreshDataPath();
    // An alarm that sounds already keeps its rhythm.
    if (!Timer6->Enabled())
        Timer6->setEnabled(true);
    const QString line = "Alert activated";
    appendActionLine(line);
    globals().results.alertresult = line;
}

void Form1::playwav(QString wavfile)
{
    refreshDataPath();
    // The call returns at once and the sound repeats until resetAlarm stops it; a missing file
    // gives no default sound in its place.
    const platform::CallResult r = platform::platform().sys.sound->PlaySoundA(
        toAnsi(wavfile).toStdString(), win32::SND_ASYNC | win32::SND_NODEFAULT | win32::SND_LOOP);
    const QString line = r.ok ? "Play Sound " + wavfile + " successfully"
                              : "Play Sound error: " + QString::number(r.lastError) + "  " + wavfile;
    appendActionLine(line);
    globals().results.playsoundresult = line;
}

// Asks the service manager to start the service; no stop goes out first, and success means the
// request was accepted, not that the service is up.
void Form1::subrestart(QString computername, QString service)
{
    refreshDataPath();
    auto& sys = platform::platform().sys;
    auto& scm = *sys.scm;
    sys.sound->Beep(1200, 500);

    platform::ScopedScHandle manager(scm);
    platform::ScopedScHandle handle(scm);
    const auto close = [&] {
        handle.close();
        manager.close();
    };
    // The first non-zero error skips the calls after it, so the line logged below carries the code
    // of the step that failed.
    std::uint32_t error =
        scm.OpenSCManagerA(toAnsi(computername).toStdString(), win32::SC_MANAGER_CONNECT, manager.out());
    if (error == 0)
        error = scm.OpenServiceA(manager.get(), toAnsi(service).toStdString(), win32::SERVICE_ALL_ACCESS, handle.out());
    if (error == 0) {
        platform::ServiceStatus status;
        error = scm.QueryServiceStatus(handle.get(), status);
    }
    if (error == 0)
        error = scm.StartServiceA(handle.get());

    if (error != 0) {
        close();
        const QString line = "Attemp to restart service: " + service + " returned error :" + QString::number(error);
        appendActionLine(line);
        globals().results.restartresult = line;
        globals().check.lasterror = line;
        return;
    }

    // Pending events run first because Sleep then holds this thread for five seconds, with both
    // handles still open.
    platform::platform().ui.events->DoEvents();
    sys.clock->Sleep(5000);
    close();
    const QString line = "Attemp to restart service : " + service + " Successfull";
    appendActionLine(line);
    globals().results.restartresult = line;
}

void Form1::substartprogram(QString progtostart)
{
    refreshDataPath();
    const int result = platform::platform().sys.shell->ShellExecuteA("Open", toAnsi(progtostart).toStdString(), "", "",
                                                                     win32::SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32, so 32 itself is still an error and has its
    // own reason.
    if (result > 32) {
        const QString line = "Program started: " + progtostart;
        appendActionLine(line);
        globals().results.startprogramresult = line;
        return;
    }
    const QString line = "Error starting program: " + progtostart + " " + startErrorReason(result);
    appendActionLine(line);
    globals().check.lasterror = line;
    globals().results.startprogramresult = line;
}

void Form1::Timer6_Timer()
{
    platform::platform().sys.sound->Beep(1300, 500);
}

void Form1::resetAlarm()
{
    // The timer stops first, so no tick can add a tone after CancelBeeps.
    Timer6->setEnabled(false);
    // The alarm ends now: no tone of it waits or sounds on.
    platform::platform().sys.sound->CancelBeeps();
    // A call without a sound name stops the sound that playwav left looping.
    const platform::CallResult r = platform::platform().sys.sound->PlaySoundA(std::nullopt, 0);
    if (!r.ok) {
        platform::platform().ui.msg->MsgBox("Error: can not stop playing sound!  " + QString::number(r.lastError),
                                            platform::mb::Critical, "Wardline");
    }
}

void Form1::Command12_Click()
{
    resetAlarm();
}

void Form1::traymnuresetalert_Click()
{
    resetAlarm();
}

} // namespace wl
