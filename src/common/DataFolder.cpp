#include "common/DataFolder.h"

#include "common/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#ifdef Q_OS_UNIX
#include <cstring>
#include <dirent.h>
#endif

namespace wl {

namespace {
QString g_programFolderOverride;

// The entries of a folder as it gives them, and for each name whether the listing found a plain file there.
struct Listing {
    QStringList entries;
    QHash<QString, bool> plain;
};

struct SharedListing {
    bool active = false;
    QString folder;
    Listing listing;
};

SharedListing& theListing()
{
    static SharedListing listing;
    return listing;
}

// Every entry of the folder, hidden ones too.
Listing listFolder(const QString& folder)
{
    Listing listed;
#ifdef Q_OS_UNIX
    // The names and the kinds the folder gives with them: the toolkit's listing looks at every entry besides.
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            const std::size_t size = std::strlen(name);
            const bool ascii = std::all_of(name, name + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            // ASCII reads the same in every encoding of file names.
            const QString decoded = ascii ? QString::fromLatin1(name, static_cast<qsizetype>(size))
                                          : QFile::decodeName(QByteArray(name, static_cast<qsizetype>(size)));
            listed.entries.append(decoded);
            listed.plain.insert(decoded, entry->d_type == DT_REG);
        }
        ::closedir(dir);
    }
#else
    listed.entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Unsorted);
    for (const QString& name : listed.entries)
        listed.plain.insert(name, false);
#endif
    return listed;
}

// The first entry in name order (by character codes) that matches fileName ignoring case; empty when none
// does. Names that match ignoring case have one length (the folding maps each character to one).
QString matchIn(const QStringList& entries, const QString& fileName)
{
    QString first;
    for (const QString& entry : entries) {
        if (entry.size() == fileName.size() && entry.compare(fileName, Qt::CaseInsensitive) == 0 &&
            (first.isEmpty() || entry < first))
            first = entry;
    }
    return first;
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
    return listing.active && listing.folder == folder ? &listing.listing.entries : nullptr;
}

void DataFolder::relist(const QString& folder)
{
    SharedListing& listing = theListing();
    if (listing.active && listing.folder == folder)
        listing.listing = listFolder(folder);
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
Listing* listingOf(const QString& path, QString& name)
{
    SharedListing& listing = theListing();
    const qsizetype slash = path.lastIndexOf(DataFolder::separator);
    if (!listing.active || slash < 0 || QStringView(path).left(slash) != listing.folder)
        return nullptr;
    name = path.mid(slash + 1);
    return &listing.listing;
}

} // namespace

void DataFolder::noteMade(const QString& path)
{
    QString name;
    Listing* listing = listingOf(path, name);
    if (!listing)
        return;
    // The program writes plain files.
    if (!listing->plain.contains(name))
        listing->entries.append(name);
    listing->plain.insert(name, true);
}

void DataFolder::noteRemoved(const QString& path)
{
    QString name;
    Listing* listing = listingOf(path, name);
    if (listing && listing->plain.remove(name))
        listing->entries.removeOne(name);
}

bool DataFolder::listedAsPlainFile(const QString& path)
{
    QString name;
    const Listing* listing = listingOf(path, name);
    return listing && listing->plain.value(name, false);
}

QString DataFolder::path(const QString& fileName)
{
    return resolve(globals().console.datapath, fileName);
}

QString DataFolder::resolve(const QString& folder, const QString& fileName)
{
    QString asGiven;
    asGiven.reserve(folder.size() + 1 + fileName.size());
    asGiven.append(folder).append(separator).append(fileName);
    if (fileName.isEmpty() || fileName.contains(separator))
        return asGiven;
    SharedListing& shared = theListing();
    const bool listed = shared.active && shared.folder == folder;
    // A name the shared listing holds as given is the entry: whether it is still there is the caller's look.
    if ((listed && shared.listing.plain.contains(fileName)) || QFileInfo::exists(asGiven))
        return asGiven;
    if (listed) {
        QString entry = matchIn(shared.listing.entries, fileName);
        if (entry.isEmpty())
            return asGiven;
        if (QFileInfo::exists(folder + separator + entry))
            return folder + separator + entry;
        // Gone since the listing was taken: the folder is listed afresh.
        shared.listing = listFolder(folder);
        entry = matchIn(shared.listing.entries, fileName);
        return entry.isEmpty() ? asGiven : folder + separator + entry;
    }
    const QString entry = matchIn(listFolder(folder).entries, fileName);
    return entry.isEmpty() ? asGiven : folder + separator + entry;
}

} // namespace wl
