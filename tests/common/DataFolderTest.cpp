#include "FileFixture.h"
#ifdef _WIN32
#include "ShortName.h"
#endif

#include "common/DataFolder.h"
#include "common/FoldedName.h"
#include "common/ServerFilePath.h"
#include "common/TextFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <functional>

using namespace wl;
using wl::test::FileFixture;

namespace {

class DataFolderTest : public FileFixture {};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(FoldedName, IsTheToolkitsCaseFolding)
{
    for (const QString& name :
         {QString(), QString("srv-01"), QString("SRV-01"), QString("Srv.Example.LOCAL"), QString("@[`{"),
          QString::fromUtf8("SÜD-Server"), QString::fromUtf8("STRAßE"), QString::fromUtf8("\u212Aelvin"),
          QString::fromUtf8("İstanbul"), QString::fromUtf8("Сервер")})
        EXPECT_EQ(foldedName(name), name.toCaseFolded()) << name.toStdString();
}

TEST_F(DataFolderTest, PathIsDatapathSlashName)
{
    EXPECT_EQ(DataFolder::path("Jobs.log"), folder() + "/Jobs.log");
    globals().console.datapath = "/nowhere/at/all";
    EXPECT_EQ(DataFolder::path("Interval"), "/nowhere/at/all/Interval");
}

TEST_F(DataFolderTest, FindsAnExistingFileWhateverTheCase)
{
    put("Jobs.log", "");
    put("SERVER01", "");
    EXPECT_EQ(DataFolder::path("jobs.log"), file("Jobs.log"));
    EXPECT_EQ(DataFolder::path("JOBS.LOG"), file("Jobs.log"));
    EXPECT_EQ(DataFolder::path("server01"), file("SERVER01"));
    EXPECT_EQ(DataFolder::path("Mailprofile"), file("Mailprofile")); // none: as spelled
}

TEST_F(DataFolderTest, ExactSpellingWinsOverOtherCases)
{
    put("settings", "");
    put("Settings", "");
    put("SETTINGS", "");
    EXPECT_EQ(DataFolder::path("Settings"), file("Settings"));
    EXPECT_EQ(DataFolder::path("settings"), file("settings"));
}

// One listing serves the lookups while a scope lives; what the program makes or removes meanwhile is found as
// it is now, not as the listing had it.
TEST_F(DataFolderTest, SharedListingFindsWhatChangedSinceItWasTaken)
{
    put("mailprofile", "");
    put("Zeta", "");
    const DataFolder::ListingScope listing(folder());
    EXPECT_EQ(DataFolder::path("MailProfile"), file("mailprofile"));
    EXPECT_EQ(DataFolder::path("ZETA"), file("Zeta"));

    // Made by the program at the path a lookup gave: found under any spelling.
    const QString made = DataFolder::path("SMTPServer");
    EXPECT_EQ(made, file("SMTPServer"));
    ASSERT_TRUE(TextFiles::rewrite(made, {"mail.example.org"}).ok());
    EXPECT_EQ(DataFolder::path("smtpserver"), file("SMTPServer"));
    ASSERT_TRUE(TextFiles::createEmpty(file("Aardvark")).ok());
    EXPECT_EQ(DataFolder::path("AARDVARK"), file("Aardvark"));

    // Removed by the program: gone from the listing.
    ASSERT_TRUE(TextFiles::remove(file("SMTPServer")).ok());
    EXPECT_EQ(DataFolder::path("smtpserver"), file("smtpserver"));

    // Gone since the listing: not given as a path, and another spelling that is there now is found.
    ASSERT_TRUE(QFile::remove(file("mailprofile")));
    EXPECT_EQ(DataFolder::path("MailProfile"), file("MailProfile"));
    ASSERT_TRUE(QFile::remove(file("Zeta")));
    put("ZETA", "");
    EXPECT_EQ(DataFolder::path("zeta"), file("ZETA"));
}

// The listing gives its entries in the folder's order: among spellings that differ in case only, the first
// in name order is found, with a listing and without, and after the program made or removed one.
TEST_F(DataFolderTest, SharedListingFindsTheFirstSpellingInNameOrder)
{
    for (const char* name : {"zeta", "ZETA", "Zeta"})
        put(name, "");
    EXPECT_EQ(DataFolder::path("zEtA"), file("ZETA"));
    const DataFolder::ListingScope listing(folder());
    EXPECT_EQ(DataFolder::path("zEtA"), file("ZETA"));
    EXPECT_EQ(DataFolder::path("Zeta"), file("Zeta")) << "the spelling given wins";
    ASSERT_TRUE(TextFiles::remove(file("ZETA")).ok());
    EXPECT_EQ(DataFolder::path("zEtA"), file("Zeta"));
    ASSERT_TRUE(TextFiles::createEmpty(file("ZEta")).ok());
    EXPECT_EQ(DataFolder::path("zEtA"), file("ZEta"));
}

// Names that are not ASCII come out of the listing as the file system spells them.
TEST_F(DataFolderTest, SharedListingHoldsNamesThatAreNotAscii)
{
    const QString name = QString::fromUtf8("Süd-Server-€");
    put(name, "Dienst;Dienst;Alert;;;;;\r\n");
    const DataFolder::ListingScope listing(folder());
    EXPECT_EQ(DataFolder::path(QString::fromUtf8("SÜD-SERVER-€")), file(name));
    EXPECT_EQ(DataFolder::path(name), file(name));
    EXPECT_TRUE(DataFolder::listedAsPlainFile(file(name)));
    EXPECT_EQ(readServerFile(name), QByteArray("Dienst;Dienst;Alert;;;;;\r\n"));
}

#ifndef _WIN32
// What the listing found to be a plain file is opened without a look of its own first; what is there by the
// time it is read still decides: a link is not followed, a pipe neither blocks nor is read, a folder is no
// plain file, a file gone since is no file.
TEST_F(DataFolderTest, AFileListedAsPlainIsJudgedByWhatIsThereWhenRead)
{
    for (const char* name : {"SRV-LINK", "SRV-PIPE", "SRV-DIR", "SRV-GONE", "SRV-TEXT", "target"})
        put(name, "Spooler;Spooler;Alert;;;;;\r\n");
    const DataFolder::ListingScope listing(folder());
    for (const char* name : {"SRV-LINK", "SRV-PIPE", "SRV-DIR", "SRV-GONE", "SRV-TEXT"})
        ASSERT_TRUE(DataFolder::listedAsPlainFile(file(name))) << name;
    ASSERT_TRUE(QFile::remove(file("SRV-LINK")));
    ASSERT_TRUE(QFile::link(file("target"), file("SRV-LINK")));
    ASSERT_TRUE(QFile::remove(file("SRV-PIPE")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("SRV-PIPE")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::remove(file("SRV-DIR")));
    ASSERT_TRUE(QDir().mkdir(file("SRV-DIR")));
    ASSERT_TRUE(QFile::remove(file("SRV-GONE")));

    QByteArray bytes;
    EXPECT_EQ(TextFiles::readText(file("SRV-LINK"), bytes), TextFiles::Found::NotAPlainFile);
    EXPECT_EQ(TextFiles::readText(file("SRV-PIPE"), bytes), TextFiles::Found::NotAPlainFile);
    EXPECT_EQ(TextFiles::readText(file("SRV-DIR"), bytes), TextFiles::Found::NotAPlainFile);
    EXPECT_EQ(TextFiles::readText(file("SRV-GONE"), bytes), TextFiles::Found::Nothing);
    EXPECT_EQ(TextFiles::readText(file("SRV-TEXT"), bytes), TextFiles::Found::Text);
    EXPECT_EQ(bytes, "Spooler;Spooler;Alert;;;;;\r\n");
    EXPECT_EQ(leftAloneReason("SRV-LINK"), "it is no plain file");
    EXPECT_EQ(readServerFile("SRV-TEXT"), QByteArray("Spooler;Spooler;Alert;;;;;\r\n"));
}

// A long file comes whole from its one read, an empty one empty.
TEST_F(DataFolderTest, AFileIsReadToItsEnd)
{
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "Service" + QByteArray::number(i) + ";Service;Alert;;;;;\r\n";
    put("SRV-BIG", big);
    QByteArray bytes;
    EXPECT_EQ(TextFiles::readText(file("SRV-BIG"), bytes), TextFiles::Found::Text);
    EXPECT_EQ(bytes, big);
    put("SRV-EMPTY", "");
    EXPECT_EQ(TextFiles::readText(file("SRV-EMPTY"), bytes), TextFiles::Found::Text);
    EXPECT_TRUE(bytes.isEmpty());
}
#endif

TEST_F(DataFolderTest, SharedListingServesItsOwnFolderAndEndsWithItsScope)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    {
        const DataFolder::ListingScope listing(folder());
        EXPECT_NE(DataFolder::sharedListing(folder()), nullptr);
        EXPECT_EQ(DataFolder::sharedListing(other.path()), nullptr);
        writeBytes(other.path() + "/Interval", "30\r\n");
        EXPECT_EQ(DataFolder::resolve(other.path(), "INTERVAL"), other.path() + "/Interval");
        // Made under another spelling by someone else: the listing does not know it yet.
        put("interval", "");
        EXPECT_EQ(DataFolder::path("Interval"), file("Interval"));
    }
    EXPECT_EQ(DataFolder::sharedListing(folder()), nullptr);
    EXPECT_EQ(DataFolder::path("Interval"), file("interval"));
}

TEST_F(DataFolderTest, ServerFileIsFoundWhateverTheCaseOfTheServer)
{
    put("ALPHA", "");
    EXPECT_EQ(serverFilePath("alpha"), file("ALPHA"));
    EXPECT_EQ(serverFilePath("BETA"), file("BETA"));
}

struct NameCase {
    const char* test;
    QString name;
};

class ServerFileRefusalTest : public FileFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ServerFileRefusalTest, RefusesNamesThatAreNotAServersOwnFile)
{
    EXPECT_FALSE(isServerFileName(GetParam().name));
    EXPECT_FALSE(serverFilePath(GetParam().name).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerFileRefusalTest,
    ::testing::Values(NameCase{"Empty", ""}, NameCase{"Dot", "."}, NameCase{"DotDot", ".."},
                      NameCase{"Backslash", "a\\b"}, NameCase{"Slash", "../Settings"}, NameCase{"Colon", "c:x"},
                      NameCase{"Star", "srv*"}, NameCase{"Question", "srv?"}, NameCase{"Quote", "s\"v"},
                      NameCase{"Less", "s<v"}, NameCase{"Greater", "s>v"}, NameCase{"Bar", "s|v"},
                      NameCase{"Tab", "s\tv"}, NameCase{"LineFeed", "srv\n"}, NameCase{"Nul", QString(QChar(0))},
                      NameCase{"Delete", "s\x7fv"}, NameCase{"Settings", "SETTINGS"},
                      NameCase{"Computerlist", "computerlist"}, NameCase{"Computers", "Computers"},
                      NameCase{"Interval", "INTERVAL"}, NameCase{"JobsLog", "jobs.LOG"},
                      NameCase{"MailProfile", "Mailprofile"}, NameCase{"SMTPServer", "smtpserver"},
                      NameCase{"AutoExport", "AUTOEXPORT.TXT"}, NameCase{"SimulatedNetwork", "simulatednetwork.json"},
                      NameCase{"Cyrillic", QString::fromUtf8("Сервер-1")},
                      NameCase{"DotlessI", QString::fromUtf8("SETTıNGS")},
                      NameCase{"CarriageReturnLineFeed", "SRV\r\n[Properties:]"}, NameCase{"Escape", "SRV\x1b"},
                      NameCase{"TrailingDot", "SETTINGS."}, NameCase{"TrailingBlank", "SRV-FILE01 "},
                      NameCase{"Console", "con"}, NameCase{"NulDevice", "NUL.txt"}, NameCase{"Printer", "LPT1"},
                      NameCase{"PrinterZero", "lpt0"}, NameCase{"SerialPortZero", "COM0.txt"},
                      NameCase{"SerialPort", "com9.log"}, NameCase{"SuperscriptOne", QString::fromUtf8("COM¹")},
                      NameCase{"SuperscriptTwoWithExtension", QString::fromUtf8("COM².log")},
                      NameCase{"SuperscriptThreePrinter", QString::fromUtf8("LPT³")},
                      NameCase{"SuperscriptPrinterLowerCase", QString::fromUtf8("lpt².TXT")},
                      NameCase{"ConsoleInput", "CONIN$"}, NameCase{"ConsoleOutput", "conout$.log"},
                      NameCase{"DeviceBlankExtension", "CON .txt"}, NameCase{"DeviceBlanksExtension", "AUX   .a.b"},
                      NameCase{"HelpFile", "WDLHELP.CHM"}, NameCase{"LockFile", ".WARDLINE.LOCK"},
                      NameCase{"RewriteLeftover", ".~SRV.abcd1234.tmp"},
                      NameCase{"LongerThanAFileNameWithItsRewrite", QString(241, u'A')}),
    [](const auto& info) { return std::string(info.param.test); });

TEST_F(DataFolderTest, AcceptsOrdinaryServerNames)
{
    for (const char* name :
         {"SERVER01", "srv-02.example.local", "...x", "A B", "Settings2", "Computer", "CONSOLE", "COM10", "LPT00",
          "COM0A", "NULL", "CONIN", "CON$", "CONINS", "XCON .txt", "WDLHELP", "HELP.CHM"})
        EXPECT_TRUE(serverFilePath(name).has_value()) << name;
    EXPECT_TRUE(isServerFileName(QString::fromUtf8("COM¹0")));
    // The longest name whose rewrite still has a file name of the system's length.
    EXPECT_TRUE(isServerFileName(QString(240, u'A')));
#ifndef _WIN32
    // The file system counts the bytes of the name in its own encoding: "€" takes three.
    EXPECT_TRUE(isServerFileName(QString(80, QChar(0x20AC))));
    EXPECT_FALSE(isServerFileName(QString(81, QChar(0x20AC))));
#endif
    EXPECT_TRUE(isServerFileName(QString::fromUtf8("SÜD-SERVER"))) << "a name ANSI holds";
    EXPECT_TRUE(isServerFileName(QString::fromUtf8("SRV-€"))) << "ANSI is Windows-1252";
}

TEST_F(DataFolderTest, FilesAreJudgedInAFolderWithNonAsciiLetters)
{
    const QString data = folder() + QString::fromUtf8("/Prüfung Überwachung");
    ASSERT_TRUE(QDir().mkpath(data));
    globals().console.datapath = data;
    writeBytes(data + "/srv-text", "Spooler;Spooler;;;;;;\r\n");
    writeBytes(data + "/srv-bin", QByteArray("MZ\0\0", 4));
    EXPECT_EQ(serverFilePath("SRV-TEXT"), data + "/srv-text");
    EXPECT_TRUE(isServerFileName("SRV-BIN")) << "the file does not decide the name";
    EXPECT_FALSE(serverFilePath("SRV-BIN").has_value());
    EXPECT_EQ(leftAloneReason("SRV-BIN"), "it holds NUL bytes");
    writeBytes(data + QString::fromUtf8("/SÜD-€"), "Dienst;Dienst;Alert;;;;;\r\n");
    EXPECT_EQ(readServerFile(QString::fromUtf8("SÜD-€")), QByteArray("Dienst;Dienst;Alert;;;;;\r\n"));
    EXPECT_EQ(readServerFile("SRV-BIN"), std::nullopt);
}

TEST_F(DataFolderTest, TheRuleIsTheSameInEveryLocale)
{
    const QLocale saved;
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        QLocale::setDefault(locale);
        const std::string name = locale.name().toStdString();
        EXPECT_FALSE(isServerFileName(QString("settings").toUpper())) << name;
        EXPECT_FALSE(isServerFileName(QString::fromUtf8("Settıngs").toUpper())) << name;
        EXPECT_FALSE(isServerFileName(QString("jobs.log").toUpper())) << name;
        EXPECT_TRUE(isServerFileName(QString("srv-file01").toUpper())) << name;
        EXPECT_TRUE(isServerFileName(QString::fromLatin1("s\xfc" "d-1").toUpper())) << name;
    }
    QLocale::setDefault(saved);
}

TEST_F(DataFolderTest, RefusesTheProgramsOwnFileNameWithOrWithoutAnExtension)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_FALSE(program.isEmpty());
    // NAME on Linux, NAME.exe on Windows.
    const QString stem = QFileInfo(program).completeBaseName();
    for (const QString& name : {program, program.toUpper(), program.toLower(), stem, stem + ".exe", stem.toUpper() + ".EXE"})
        EXPECT_FALSE(isServerFileName(name)) << name.toStdString();
    EXPECT_TRUE(isServerFileName(stem + "-2"));
    EXPECT_TRUE(isServerFileName(stem + ".corp.example"));
}

// The program's own file under another name (a second link to it) is known by its identity, not its name or
// mode: it is never read, rewritten or deleted as a server's file.
TEST_F(DataFolderTest, TheProgramFileUnderAnotherNameIsLeftAlone)
{
    // Beside the program, so that a second link to it can be made whatever the file systems of the machine.
    QTemporaryDir data(QCoreApplication::applicationDirPath() + "/data-XXXXXX");
    ASSERT_TRUE(data.isValid());
    globals().console.datapath = data.path();
    const QString program = QCoreApplication::applicationFilePath();
    std::error_code linked;
    std::filesystem::create_hard_link(program.toStdU16String(), (data.path() + "/srv-self").toStdU16String(), linked);
    ASSERT_FALSE(linked) << linked.message();
    QFile copy(program);
    ASSERT_TRUE(copy.copy(data.path() + "/srv-copy"));

    EXPECT_TRUE(isServerFileName("SRV-SELF"));
    EXPECT_EQ(leftAloneReason("SRV-SELF"), "it is the program itself");
    EXPECT_FALSE(serverFilePath("SRV-SELF").has_value());
    EXPECT_EQ(readServerFile("SRV-SELF"), std::nullopt);
    // A copy is another file: its NUL bytes keep it as it is.
    EXPECT_EQ(leftAloneReason("SRV-COPY"), "it holds NUL bytes");
}

// What the program ships or keeps beside itself, found in its folder at start: never a server's file.
TEST_F(DataFolderTest, EntriesKeptBesideTheProgramAtStartAreRefusedAsNames)
{
    writeBytes(file("Qt6Core.dll"), QByteArray("MZ\x90\0\x03\0\0\0", 8));
    writeBytes(file("libQt6Core.so.6"), "not really a library\r\n");
    writeBytes(file("wardline.exe"), "MZ");
    ASSERT_TRUE(QDir(folder()).mkpath("platforms"));
    ASSERT_TRUE(QDir(folder()).mkpath("styles"));
    writeBytes(file("qt.conf"), "[Paths]\r\n");
    writeBytes(file("notes.txt"), "text\r\n");
    writeBytes(file("SRV-FILE01"), "Spooler;Spooler;;;;;;\r\n");
    writeBytes(file("SRV-BROKEN"), QByteArray("Spooler;Spooler;;;;;;\r\n\0", 24));
    writeBytes(file("srv-old"), QByteArray("\0\0", 2));
    writeBytes(file("Settings"), "True\r\n");

    noteKeptEntries(folder(), {"SRV-FILE01", "srv-broken"});

    for (const char* name : {"QT6CORE.DLL", "LIBQT6CORE.SO.6", "WARDLINE.EXE", "PLATFORMS", "STYLES", "SRV-OLD",
                             "WDLHELP.CHM"})
        EXPECT_FALSE(isServerFileName(name)) << name;
    // Listed servers stay servers whatever their files hold; plain text beside the program is no program file.
    for (const char* name : {"SRV-FILE01", "SRV-BROKEN", "QT.CONF", "NOTES.TXT", "SRV-NEW"})
        EXPECT_TRUE(isServerFileName(name)) << name;
    EXPECT_EQ(leftAloneReason("SRV-BROKEN"), "it holds NUL bytes");

    // Entries that come later, and another folder, are not judged by the note taken at start.
    writeBytes(file("later.dll"), QByteArray("MZ\0", 3));
    EXPECT_TRUE(isServerFileName("LATER.DLL"));
    QTemporaryDir other;
    globals().console.datapath = other.path();
    EXPECT_TRUE(isServerFileName("PLATFORMS"));
}

#ifdef _WIN32
// Windows opens a file by its short 8.3 name as well: such a name is the other file's, whatever it holds.
TEST_F(DataFolderTest, RefusesTheShortNameOfAFileInTheFolder)
{
    const QByteArray list = "SRV-FILE01\tmonitored\r\n";
    const QByteArray records = "Spooler;Spooler;;;;;;\r\n";
    put("Computerlist", list);
    put("SRV-WITH-A-LONG-NAME", records);
    for (const QString& name : {QStringLiteral("Computerlist"), QStringLiteral("SRV-WITH-A-LONG-NAME")}) {
        const QString alias = test::shortFileName(file(name)).toUpper();
        ASSERT_NE(alias, name.toUpper()) << "the folder gives no short names";
        EXPECT_FALSE(isServerFileName(alias)) << alias.toStdString();
        EXPECT_FALSE(serverFilePath(alias).has_value()) << alias.toStdString();
    }
    EXPECT_TRUE(isServerFileName("SRV-WITH-A-LONG-NAME"));
    EXPECT_TRUE(isServerFileName("srv-with-a-long-name"));
    EXPECT_EQ(take("Computerlist"), list);
    EXPECT_EQ(take("SRV-WITH-A-LONG-NAME"), records);
}
#endif

// What lies in the folder under a server's name decides whether the file is used, never whether the name is
// sound: a file that is no plain text file is left as it is, and the reason is told.
struct FolderCase {
    const char* test;
    std::function<void(const QString& path)> make;
    const char* leftAlone; // why, or nullptr when the file is used
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.test;
}

#ifdef _WIN32
constexpr char kLinkLeftAlone[] = "it holds NUL bytes";
#else
constexpr char kLinkLeftAlone[] = "it is no plain file";
#endif

class ServerFileContentTest : public FileFixture, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ServerFileContentTest, OnlyAPlainTextFileOrNoneIsUsedAsTheServersFile)
{
    // The folder's entry is spelt in other letters than the name: the lookup ignores case.
    const QString path = file("srv-x");
    GetParam().make(path);
    const QByteArray before = take("srv-x");
    const bool used = GetParam().leftAlone == nullptr;
    EXPECT_TRUE(isServerFileName("SRV-X"));
    EXPECT_EQ(serverFilePath("SRV-X").has_value(), used);
    EXPECT_EQ(leftAloneReason("SRV-X"), used ? std::nullopt : std::optional<QString>(GetParam().leftAlone));
    // Read under the rule in one go: the same judgement, and the bytes the file holds.
    const std::optional<QByteArray> read = readServerFile("SRV-X");
    EXPECT_EQ(read.has_value(), used);
    if (read && used) {
        EXPECT_EQ(*read, before);
    }
    EXPECT_EQ(take("srv-x"), before) << "the check reads only";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServerFileContentTest,
    ::testing::Values(
        FolderCase{"None", [](const QString&) {}, nullptr},
        FolderCase{"Empty", [](const QString& p) { writeBytes(p, ""); }, nullptr},
        FolderCase{"Records", [](const QString& p) { writeBytes(p, "Spooler;Spooler;Alert;;;;;\r\n[Properties:]\r\n"); },
                   nullptr},
        FolderCase{"LineFeedsTabsAndAnsiLetters",
                   [](const QString& p) { writeBytes(p, "S\xfc\x64;Dienst;\t;;;;;\n[Properties:]\n[EOF]"); }, nullptr},
        FolderCase{"NulBytes", [](const QString& p) { writeBytes(p, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10)); },
                   "it holds NUL bytes"},
        FolderCase{"NulFarIntoTheFile",
                   [](const QString& p) { writeBytes(p, QByteArray(200000, 'a') + QByteArray(1, '\0')); },
                   "it holds NUL bytes"},
        FolderCase{"Utf16Text", [](const QString& p) { writeBytes(p, QByteArray("S\0r\0v\0\r\0\n\0", 10)); },
                   "it holds NUL bytes"},
        // Every file on a vfat or SMB mount has an execute mark, and every one copied from there with its mode.
        FolderCase{"ExecuteMark",
                   [](const QString& p) {
                       writeBytes(p, "Spooler;Spooler;Alert;;;;;\r\n");
                       QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther);
                   },
                   nullptr},
        FolderCase{"Folder", [](const QString& p) { QDir().mkpath(p); }, "it is no plain file"},
        // On Windows a link is a shortcut file, binary.
        FolderCase{"LinkToATextFile",
                   [](const QString& p) {
                       const QString target = QFileInfo(p).absolutePath() + "/elsewhere.txt";
                       writeBytes(target, "text\r\n");
                       QFile::link(target, p);
                   },
                   kLinkLeftAlone},
        FolderCase{"DanglingLink", [](const QString& p) { QFile::link(p + ".missing", p); }, kLinkLeftAlone}),
    [](const auto& info) { return std::string(info.param.test); });

} // namespace
