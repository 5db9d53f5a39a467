#pragma once

// The folder of all the program's files. Start-up puts it into the main window's hidden Text7, and each
// file user copies that into datapath right before building a path. File names are found without regard
// to letter case, as on Windows.

#include "platform/SystemInfo.h"

#include <QString>
#include <QStringList>

namespace wl {

// The names of the program's own files in the folder.
namespace datafile {
inline constexpr char Settings[] = "Settings";
inline constexpr char Computerlist[] = "Computerlist";
inline constexpr char Computers[] = "Computers";
inline constexpr char Interval[] = "Interval";
inline constexpr char JobsLog[] = "Jobs.log";
inline constexpr char MailProfile[] = "MailProfile";
inline constexpr char SMTPServer[] = "SMTPServer";
inline constexpr char AutoExport[] = "AutoExport.txt";
inline constexpr char SimulatedNetwork[] = "SimulatedNetwork.json";
inline constexpr const char* InstanceLock = platform::INSTANCE_LOCK_FILE_NAME;
// The compiled help file that "Help..." opens, shipped beside the program.
inline constexpr char HelpFile[] = "wdlhelp.chm";
} // namespace datafile

class DataFolder final {
public:
    DataFolder() = delete;

    static constexpr QChar separator = u'/';

    // The folder that holds the program's executable.
    static QString programFolder();
    // Puts the program's folder elsewhere (tests run the program in a folder of their own); empty restores it.
    static void setProgramFolder(const QString& folder);

    // The names of the program's own files in the folder (datafile).
    static QStringList fileNames();

    // datapath, the separator and the file name. An entry of the folder whose name matches fileName
    // ignoring case is used under its own spelling; when none exists the name is kept as given.
    static QString path(const QString& fileName);

    // The same lookup in any folder. An exact match wins over one that differs in case only; among
    // several of those, the first in name order.
    static QString resolve(const QString& folder, const QString& fileName);

    // While one lives, the lookups in its folder share one listing of the folder, taken when it is made,
    // instead of listing the folder for each name that is not there as given (start-up looks up many). A name
    // the listing holds as given is taken without asking the file system, any other name is still looked for
    // as given first; the files the program makes or removes meanwhile are put into or taken out of the
    // listing, and an entry found only by letter case is used only while it is still there.
    class ListingScope final {
    public:
        explicit ListingScope(const QString& folder);
        ~ListingScope();
        ListingScope(const ListingScope&) = delete;
        ListingScope& operator=(const ListingScope&) = delete;
    };
    // The shared listing of the folder (every entry, hidden ones too, in no order); none when no scope lists
    // that folder.
    static const QStringList* sharedListing(const QString& folder);
    // Takes the shared listing of the folder afresh, after the program removed entries from it.
    static void relist(const QString& folder);
    // The program made or removed the file at path: the shared listing of its folder follows.
    static void noteMade(const QString& path);
    static void noteRemoved(const QString& path);
    // True when the shared listing of the folder of path found a plain file under its name (or the program
    // made it since): what is there may then be opened without a look first.
    static bool listedAsPlainFile(const QString& path);
};

} // namespace wl
