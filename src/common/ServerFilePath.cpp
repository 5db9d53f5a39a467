#include "common/ServerFilePath.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace wl {

namespace {

const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

bool isOwnFileName(const QString& name)
{
    for (const char* own :
         {datafile::Settings, datafile::Computerlist, datafile::Computers, datafile::Interval, datafile::JobsLog,
          datafile::MailProfile, datafile::SMTPServer, datafile::AutoExport, datafile::SimulatedNetwork}) {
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
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.isEmpty())
        return false;
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    return same(name, program) || same(withoutExtension(name), withoutExtension(program));
}

// The file at path is there and is not a plain text file such as the program writes.
bool isForeignFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return true;
    if (!info.exists())
        return false;
    constexpr QFile::Permissions executable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;
    if (!info.isFile() || (info.permissions() & executable))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    constexpr qint64 chunk = 64 * 1024;
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(chunk);
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
            return true;
        if (bytes.contains('\0'))
            return true;
        if (bytes.isEmpty())
            break;
    }
    return false;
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

bool isServerFileName(const QString& server)
{
    if (server.isEmpty() || server == u"." || server == u".." || holdsControlCharacter(server))
        return false;
    for (const QChar c : server) {
        if (kForbidden.contains(c))
            return false;
    }
    if (fromAnsi(toAnsi(server)) != server)
        return false;
    if (isOwnFileName(server) || isProgramFileName(server))
        return false;
    return !isForeignFile(DataFolder::path(server));
}

std::optional<QString> serverFilePath(const QString& server)
{
    if (!isServerFileName(server))
        return std::nullopt;
    return DataFolder::path(server);
}

} // namespace wl
