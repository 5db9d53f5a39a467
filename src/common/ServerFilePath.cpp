#include "common/ServerFilePath.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/FoldedName.h"
#include "common/Globals.h"
#include "common/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace wl {

namespace {

const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

// Names equal but for letter case; they are of one length (the folding maps each character to one). Two
// ASCII first letters that differ in more than case tell at once.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (!a.isEmpty()) {
        const char16_t x = a.front().unicode();
        const char16_t y = b.front().unicode();
        if (x < 0x80 && y < 0x80 && asciiLower(x) != asciiLower(y))
            return false;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isOwnFileName(const QString& name)
{
    static const QStringList own = DataFolder::fileNames();
    return std::any_of(own.begin(), own.end(), [&name](const QString& file) { return sameName(name, file); });
}

// The name without its last extension ("wardline.exe" gives "wardline").
QStringView withoutExtension(QStringView name)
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
    return sameName(name, program) || sameName(withoutExtension(name), withoutExtension(program));
}

// Windows files such a name under another name: a trailing dot or blank is dropped ("SETTINGS." is
// Settings), and a device name, with or without an extension and with blanks before it ("CON .txt"), is the
// device rather than a file.
bool isAnotherNameOnWindows(const QString& name, bool ascii)
{
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return true;
    if (ascii) {
        // The device names have 3, 4, 6 or 7 letters; an ASCII name keeps its length in capitals.
        QStringView stem(name);
        stem = stem.left(stem.indexOf(u'.'));
        while (stem.endsWith(u' '))
            stem.chop(1);
        const qsizetype letters = stem.size();
        if (letters != 3 && letters != 4 && letters != 6 && letters != 7)
            return false;
    }
    QString base = name.section(u'.', 0, 0);
    while (base.endsWith(u' '))
        base.chop(1);
    base = base.toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (base == QLatin1String(device))
            return true;
    }
    if (base.size() != 4 || !(base.startsWith(u"COM") || base.startsWith(u"LPT")))
        return false;
    // COM0 to COM9 and COM¹, COM², COM³, the same for LPT.
    const QChar number = base[3];
    return (number >= u'0' && number <= u'9') || number == QChar(0xB9) || number == QChar(0xB2) ||
           number == QChar(0xB3);
}

// The temporary file of a rewrite adds ".~" before the name and a dot, eight letters or digits and ".tmp"
// after it; both names must fit the longest name the folder's file system takes.
constexpr int kRewriteNameExtra = 15;

bool fitsTheFolder(const QString& name, bool ascii)
{
#ifdef Q_OS_UNIX
    // Asked once per folder: the traversals check every server's name at every cycle.
    static QString folder;
    static long limit = 255;
    const QString current = globals().console.datapath;
    if (current != folder) {
        folder = current;
        errno = 0;
        const long asked = ::pathconf(QFile::encodeName(current).constData(), _PC_NAME_MAX);
        limit = asked > 0 ? asked : 255;
    }
    // An ASCII name has a byte a character in every encoding of file names.
    const qsizetype bytes = ascii ? name.size() : QFile::encodeName(name).size();
    return bytes + kRewriteNameExtra <= limit;
#else
    Q_UNUSED(ascii);
    // Every file system of Windows takes names of 255 UTF-16 units.
    return name.size() + kRewriteNameExtra <= 255;
#endif
}

// The entries kept beside the program, in the folder they were found in (as datapath names it).
struct KeptEntries {
    QString folder;
    QStringList names;
};

KeptEntries& keptEntries()
{
    static KeptEntries kept;
    return kept;
}

bool isKeptEntry(const QString& name)
{
    const KeptEntries& kept = keptEntries();
    return !kept.names.isEmpty() && kept.folder == globals().console.datapath &&
           kept.names.contains(name, Qt::CaseInsensitive);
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
    // An entry of start-up's shared listing is one; only a name it lacks needs the folder listed.
    const QStringList* listed = DataFolder::sharedListing(path.left(path.lastIndexOf(DataFolder::separator)));
    if (listed && listed->contains(name, Qt::CaseInsensitive))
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

bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

namespace {

// The rule but for what the file holds: the path the name gets.
std::optional<QString> namedPath(const QString& server)
{
    if (server.isEmpty() || server == u"." || server == u"..")
        return std::nullopt;
    bool ascii = true;
    for (const QChar c : server) {
        if (isControlCharacter(c) || kForbidden.contains(c))
            return std::nullopt;
        if (c.unicode() >= 0x80)
            ascii = false;
    }
    // ASCII is the same in every ANSI code page.
    if (!ascii && fromAnsi(toAnsi(server)) != server)
        return std::nullopt;
    if (isAnotherNameOnWindows(server, ascii) || isOwnFileName(server) || isProgramFileName(server) ||
        TextFiles::isInterruptedRewrite(server) || isKeptEntry(server) || !fitsTheFolder(server, ascii))
        return std::nullopt;
    QString path = DataFolder::path(server);
    if (isAnotherEntrysName(path, server))
        return std::nullopt;
    return path;
}

} // namespace

bool isServerFileName(const QString& server)
{
    return namedPath(server).has_value();
}

std::optional<QString> serverFilePath(const QString& server)
{
    std::optional<QString> path = namedPath(server);
    if (!path)
        return std::nullopt;
    const TextFiles::Found found = TextFiles::inspect(*path);
    if (found != TextFiles::Found::Nothing && found != TextFiles::Found::Text)
        return std::nullopt;
    return path;
}

std::optional<ServerFileRead> lookAtServerFile(const QString& server)
{
    std::optional<QString> path = namedPath(server);
    if (!path)
        return std::nullopt;
    ServerFileRead read;
    read.found = TextFiles::readText(*path, read.bytes);
    read.path = std::move(*path);
    return read;
}

std::optional<QByteArray> readServerFile(const QString& server)
{
    std::optional<ServerFileRead> read = lookAtServerFile(server);
    if (!read || !read->usable())
        return std::nullopt;
    return std::move(read->bytes);
}

std::optional<QString> leftAloneReason(const QString& server)
{
    const std::optional<QString> path = namedPath(server);
    if (!path)
        return std::nullopt;
    return leftAloneReason(TextFiles::inspect(*path));
}

std::optional<QString> leftAloneReason(TextFiles::Found found)
{
    switch (found) {
    case TextFiles::Found::Nothing:
    case TextFiles::Found::Text:
        return std::nullopt;
    case TextFiles::Found::ProgramItself:
        return QStringLiteral("it is the program itself");
    case TextFiles::Found::NotAPlainFile:
        return QStringLiteral("it is no plain file");
    case TextFiles::Found::HoldsNul:
        return QStringLiteral("it holds NUL bytes");
    case TextFiles::Found::Unreadable:
        return QStringLiteral("it can not be read");
    }
    return std::nullopt;
}

void noteKeptEntries(const QString& folder, const QStringList& listed)
{
    static const QStringList programSuffixes = {QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("so"),
                                                QStringLiteral("chm")};
    QStringList kept;
    const QStringList* shared = DataFolder::sharedListing(folder);
    const QStringList names = shared ? *shared
                                     : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                              QDir::NoDotAndDotDot);
    // The listed servers: the folder may hold thousands of their files, most of them named as listed. The
    // case-folded names are made for the first entry that is not.
    const QSet<QString> servers(listed.begin(), listed.end());
    QSet<QString> folded;
    const auto isListedInAnotherCase = [&](const QString& name) {
        if (folded.isEmpty()) {
            for (const QString& server : listed)
                folded.insert(foldedName(server));
        }
        return folded.contains(foldedName(name));
    };
    for (const QString& name : names) {
        if (servers.contains(name) || isOwnFileName(name) || TextFiles::isInterruptedRewrite(name) ||
            isListedInAnotherCase(name))
            continue;
        const QFileInfo entry(folder + DataFolder::separator + name);
        bool keep = entry.isDir() || programSuffixes.contains(entry.suffix(), Qt::CaseInsensitive) ||
                    name.contains(QLatin1String(".so."), Qt::CaseInsensitive);
        if (!keep && entry.isFile()) {
            QFile file(entry.filePath());
            keep = file.open(QIODevice::ReadOnly) && file.read(4096).contains('\0');
        }
        if (keep)
            kept << name;
    }
    keptEntries() = {folder, kept};
}

} // namespace wl
