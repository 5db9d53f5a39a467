#include "common/DataFolder.h"

#include "common/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace wl {

namespace {
QString g_programFolderOverride;

struct SharedListing {
    bool active = false;
    QString folder;
    QStringList entries;
};

SharedListing& theListing()
{
    static SharedListing listing;
    return listing;
}

QStringList listFolder(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The first entry that matches fileName ignoring case, in name order; empty when none does.
QString matchIn(const QStringList& entries, const QString& fileName)
{
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

DataFolder::ListingScope::ListingScope(const QString& folder)
{
    theListing() = {true, folder, listFolder(folder)};
}

DataFolder::ListingScope::~ListingScope()
{
    theListing() = {};
}

const QStringList* DataFolder::sharedListing(const QString& folder)
{
    const SharedListing& listing = theListing();
    return listing.active && listing.folder == folder ? &listing.entries : nullptr;
}

void DataFolder::relist(const QString& folder)
{
    SharedListing& listing = theListing();
    if (listing.active && listing.folder == folder)
        listing.entries = listFolder(folder);
}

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

namespace {

// The shared listing that holds the folder of path, and the file's name; none when no scope lists that folder.
QStringList* listingOf(const QString& path, QString& name)
{
    SharedListing& listing = theListing();
    const qsizetype slash = path.lastIndexOf(DataFolder::separator);
    if (!listing.active || slash < 0 || QStringView(path).left(slash) != listing.folder)
        return nullptr;
    name = path.mid(slash + 1);
    return &listing.entries;
}

} // namespace

void DataFolder::noteMade(const QString& path)
{
    QString name;
    QStringList* entries = listingOf(path, name);
    if (!entries)
        return;
    // In name order, as the folder is listed.
    const auto at = std::lower_bound(entries->begin(), entries->end(), name);
    if (at == entries->end() || *at != name)
        entries->insert(at, name);
}

void DataFolder::noteRemoved(const QString& path)
{
    QString name;
    if (QStringList* entries = listingOf(path, name))
        entries->removeOne(name);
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
    SharedListing& shared = theListing();
    if (shared.active && shared.folder == folder) {
        QString entry = matchIn(shared.entries, fileName);
        if (entry.isEmpty())
            return asGiven;
        if (QFileInfo::exists(folder + separator + entry))
            return folder + separator + entry;
        // Gone since the listing was taken: the folder is listed afresh.
        shared.entries = listFolder(folder);
        entry = matchIn(shared.entries, fileName);
        return entry.isEmpty() ? asGiven : folder + separator + entry;
    }
    const QString entry = matchIn(listFolder(folder), fileName);
    return entry.isEmpty() ? asGiven : folder + separator + entry;
}

} // namespace wl
