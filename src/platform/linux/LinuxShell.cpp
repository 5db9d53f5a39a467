/*
 * Opens a file, folder or address the way ShellExecute does and answers with its int results. Both
 * public calls turn their texts into QString and meet in execute, which checks the verb, sends
 * addresses straight to openWithOpener and otherwise looks for the target on disk and then on
 * PATH. An executable file is started directly; everything else goes to the opener program.
 * Programs are started detached, so a result tells whether the start worked and nothing about how
 * the program ended.
 */
#include "platform/linux/LinuxShell.h"

#include "platform/Win32Types.h"
#include "platform/linux/AnsiArgument.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

namespace wl::platform {

namespace {

// Above 32, the highest failure value, so callers that test for more than 32 see success.
constexpr int Started = 42;

// Qt words a failed start as "<call>: <system error text>".
bool failedWith(const QProcess& process, int error)
{
    // Compares the end of Qt's message with the system's text for the same error, both in the
    // current locale, because the errno itself is not available from QProcess.
    return process.errorString().endsWith(QString::fromLocal8Bit(std::strerror(error)));
}

// Turns the message of a failed start into a result; the first matching row wins, and a message
// that matches none gives 0, which callers also read as failure.
int startFailure(const QProcess& process)
{
    struct Mapping {
        int error;
        int result;
    };
    static constexpr Mapping mappings[] = {
        {EACCES, win32::SE_ERR_ACCESSDENIED},
        {EPERM, win32::SE_ERR_ACCESSDENIED},
        {ENOEXEC, win32::ERROR_BAD_FORMAT},
        {ENOMEM, win32::SE_ERR_OOM},
        {EAGAIN, win32::SE_ERR_OOM},
        // The file exists: what is missing is its interpreter or loader.
        {ENOENT, win32::ERROR_BAD_FORMAT},
    };
    for (const Mapping& m : mappings) {
        if (failedWith(process, m.error))
            return m.result;
    }
    return 0;
}

int startDetached(QProcess& process)
{
    return process.startDetached() ? Started : startFailure(process);
}

// "http://...", "mailto:..." and the like; a drive letter ("C:") is not an address.
bool isAddress(const QString& text)
{
    // The + after the first letter requires at least two characters before the colon, so "mailto:"
    // matches and "C:" does not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

// An absolute path ignores the base; a relative one is taken from it and not from the process's
// current folder.
QFileInfo resolve(const QString& path, const QString& base)
{
    const QFileInfo info(path);
    return info.isAbsolute() ? info : QFileInfo(QDir(base), path);
}

} // namespace

LinuxShell::LinuxShell(QString opener) : m_opener(std::move(opener)) {}

// The show command has no name because it is not used here.
int LinuxShell::ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                              const std::string& directory, int)
{
    return execute(fromAnsiArgument(verb), fromAnsiArgument(file), fromAnsiArgument(parameters),
                   fromAnsiArgument(directory));
}

int LinuxShell::ShellExecuteW(const std::u16string& verb, const std::u16string& file, const std::u16string& parameters,
                              const std::u16string& directory, int)
{
    // Each text ends at its first NUL, as the call's text does.
    const auto text = [](const std::u16string& s) { return QString::fromStdU16String(s.substr(0, s.find(u'\0'))); };
    return execute(text(verb), text(file), text(parameters), text(directory));
}

int LinuxShell::execute(const QString& action, const QString& target, const QString& parameters,
                        const QString& dir) const
{
    // An empty verb means the default action and is treated as "open".
    if (!action.isEmpty() && action.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return win32::SE_ERR_NOASSOC;
    if (target.isEmpty())
        return win32::SE_ERR_FNF;

    // A folder that does not exist is dropped, and the started program then inherits this
    // process's folder.
    const QString workingDir = !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
    if (isAddress(target))
        return openWithOpener(target, workingDir);

    const QString base = workingDir.isEmpty() ? QDir::currentPath() : workingDir;
    // The name is tried as given first, since a backslash is a legal character in a Linux file
    // name.
    QFileInfo info = resolve(target, base);
    // Paths built the Windows way ("folder\file") name the same file with slashes.
    const QFileInfo slashed = resolve(QString(target).replace(QLatin1Char('\\'), QLatin1Char('/')), base);
    if (!info.exists())
        info = slashed;
    if (!info.exists()) {
        // A bare program name is looked up on PATH, as the shell does.
        const bool bareName = !target.contains(QLatin1Char('/')) && !target.contains(QLatin1Char('\\'));
        // A name with a separator of either kind says where the file is, so PATH is not consulted
        // for it.
        const QString onPath = bareName ? QStandardPaths::findExecutable(target) : QString();
        // info is the slashed form by now: for "docs\a.txt" the result is 2 if the folder docs
        // exists and 3 if it does not.
        if (onPath.isEmpty())
            return info.absoluteDir().exists() ? win32::SE_ERR_FNF : win32::SE_ERR_PNF;
        info = QFileInfo(onPath);
    }

    // Folders usually carry the execute bit too, so isFile is what sends them to the opener.
    if (info.isFile() && info.isExecutable()) {
        QProcess process;
        process.setProgram(info.absoluteFilePath());
        // The parameters reach only a program started here; the opener gets the target alone.
        process.setArguments(QProcess::splitCommand(parameters));
        if (!workingDir.isEmpty())
            process.setWorkingDirectory(workingDir);
        if (process.startDetached())
            return Started;
        // An executable mark on a file the system cannot run (a document on a foreign file system).
        if (!failedWith(process, ENOEXEC))
            return startFailure(process);
    }
    // Absolute, because the opener may run in another folder, where a relative path would name
    // something else.
    return openWithOpener(info.absoluteFilePath(), workingDir);
}

int LinuxShell::openWithOpener(const QString& target, const QString& workingDir) const
{
    QString program;
    // A slash marks the opener as a path, which must be an executable file; a bare name is
    // searched on PATH. This happens at each call, so an opener installed later is found.
    if (m_opener.contains(QLatin1Char('/'))) {
        const QFileInfo opener(m_opener);
        if (opener.isFile() && opener.isExecutable())
            program = opener.absoluteFilePath();
    } else {
        program = QStandardPaths::findExecutable(m_opener);
    }
    if (program.isEmpty())
        return win32::SE_ERR_NOASSOC;

    QProcess process;
    process.setProgram(program);
    // A list of one element, so blanks or quotes in the target do not split it.
    process.setArguments({target});
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    return startDetached(process);
}

} // namespace wl::platform
