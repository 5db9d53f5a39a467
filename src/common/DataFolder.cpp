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
