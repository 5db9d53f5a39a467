#include "common/ServerFilePath.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace wl {

namespace {

const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

bool isOwnFileName(const QString& name)
{
    for (const char* own :
         {datafile::Settings, datafile::Computerlist, datafile::Computers, datafile::Interval, datafile::JobsLog,
          datafile::MailProfile, datafile::SMTPServer, datafile::AutoExport, datafile::SimulatedNetwork,
          datafile::InstanceLock}) {
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The name without its last extension ("wardline.exe" gives "wardline").
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

bool isProgramFileName(const QString& name)
{
    // The executable stays where it is for the life of the process.
    static QString program;
    if (program.isEmpty())
        program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.isEmpty())
        return false;
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    return same(name, program) || same(withoutExtension(name), withoutExtension(program));
}

// Windows files such a name under another name: a trailing dot or blank is dropped ("SETTINGS." is
// Settings), and a device name, with or without an extension, is the device rather than a file.
bool isAnotherNameOnWindows(const QString& name)
{
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return true;
    const QString base = name.section(u'.', 0, 0).toUpper();
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL")
        return true;
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) && base[3] >= u'1' &&
           base[3] <= u'9';
}

// Windows also opens a file by its short 8.3 name ("COMPUT~1" for Computerlist): a name that reaches a file of
// the folder without being the name of one of its entries is another entry's second name. Elsewhere a name
// reaches only the entry spelt so, letter case aside.
bool isAnotherEntrysName(const QString& path, const QString& name)
{
#ifdef _WIN32
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QStringList entries =
        info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !entries.contains(name, Qt::CaseInsensitive);
#else
    Q_UNUSED(path);
    Q_UNUSED(name);
    return false;
#endif
}

} // namespace

bool holdsControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

namespace {

// The rule but for what the file holds: the path the name gets.
std::optional<QString> namedPath(const QString& server)
{
    if (server.isEmpty() || server == u"." || server == u".." || holdsControlCharacter(server))
        return std::nullopt;
    for (const QChar c : server) {
        if (kForbidden.contains(c))
            return std::nullopt;
    }
    if (fromAnsi(toAnsi(server)) != server)
        return std::nullopt;
    if (isAnotherNameOnWindows(server) || isOwnFileName(server) || isProgramFileName(server) ||
        TextFiles::isInterruptedRewrite(server))
        return std::nullopt;
    QString path = DataFolder::path(server);
    if (isAnotherEntrysName(path, server))
        return std::nullopt;
    return path;
}

} // namespace

bool isServerFileName(const QString& server)
{
    return serverFilePath(server).has_value();
}

std::optional<QString> serverFilePath(const QString& server)
{
    std::optional<QString> path = namedPath(server);
    if (!path || TextFiles::holdsOtherThanText(*path))
        return std::nullopt;
    return path;
}

std::optional<QByteArray> readServerFile(const QString& server)
{
    const std::optional<QString> path = namedPath(server);
    if (!path)
        return std::nullopt;
    QByteArray content;
    if (TextFiles::readText(*path, content) == TextFiles::Found::OtherThanText)
        return std::nullopt;
    return content;
}

} // namespace wl
