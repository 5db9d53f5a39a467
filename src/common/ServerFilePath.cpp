#include "common/ServerFilePath.h"

#include "common/DataFolder.h"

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

} // namespace

bool isServerFileName(const QString& server)
{
    if (server.isEmpty() || server == u"." || server == u"..")
        return false;
    for (const QChar c : server) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c))
            return false;
    }
    return !isOwnFileName(server);
}

std::optional<QString> serverFilePath(const QString& server)
{
    if (!isServerFileName(server))
        return std::nullopt;
    return DataFolder::path(server);
}

} // namespace wl
