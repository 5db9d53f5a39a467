#include "common/DataFolder.h"

#include "common/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace wl {

namespace {
QString g_programFolderOverride;
} // namespace

QString DataFolder::programFolder()
{
    return g_programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolderOverride;
}

void DataFolder::setProgramFolder(const QString& folder)
{
    g_programFolderOverride = folder;
}

QStringList DataFolder::fileNames()
{
    QStringList names;
    for (const char* name :
         {datafile::Settings, datafile::Computerlist, datafile::Computers, datafile::Interval, datafile::JobsLog,
          datafile::MailProfile, datafile::SMTPServer, datafile::AutoExport, datafile::SimulatedNetwork,
          datafile::InstanceLock, datafile::HelpFile})
        names << QString::fromLatin1(name);
    return names;
}

QString DataFolder::path(const QString& fileName)
{
    return resolve(globals().console.datapath, fileName);
}

QString DataFolder::resolve(const QString& folder, const QString& fileName)
{
    const QString asGiven = folder + separator + fileName;
    if (fileName.isEmpty() || fileName.contains(separator) || QFileInfo::exists(asGiven))
        return asGiven;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + separator + entry;
    }
    return asGiven;
}

} // namespace wl
