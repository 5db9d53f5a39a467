/*
 * Checks how the Linux shell call opens documents, folders and addresses and starts programs, by
 * letting it launch a script that records what it was given. The fixture builds a temporary tree
 * with that script as the opener and one document, and names the record file in RECORD_TO, which
 * started programs inherit. A test compares the returned code and, where the script should have
 * run, waits for the record, because the launched process runs on its own. One string comparison
 * then covers argument count, arguments and working folder.
 */
#include "platform/linux/LinuxShell.h"
#include "platform/AnsiCodePage.h"
#include "platform/Win32Types.h"
#include "support/Waiting.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

// Records its arguments, one per line in brackets after their count, then the folder it runs in.
const char* const RecorderScript = "#!/bin/sh\n"
                                   "out=\"$RECORD_TO\"\n"
                                   "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; pwd; }"
                                   " > \"$out.part\" && mv \"$out.part\" \"$out\"\n";

// Creates missing parent folders too. An ASSERT in here returns from this helper only, so the
// calling test goes on after a failed open.
void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// The started program runs detached: wait for what it writes (normally a few milliseconds).
std::string waitForRecord(const QString& path)
{
    // The script writes to a .part file and renames it, so once the path exists its content is
    // complete.
    QDeadlineTimer deadline(WaitBoundMs);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(5);
    QFile file(path);
    // On timeout the marker text makes the caller's comparison fail with a readable message.
    if (!file.open(QIODevice::ReadOnly))
        return "<nothing recorded>";
    return file.readAll().toStdString();
}

class LinuxShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The canonical path has no symbolic links, so it can be compared with the folder the
        // script gets from pwd.
        m_root = QDir(m_dir.path()).canonicalPath();
        m_opener = m_root + "/tools/fake opener";
        writeFile(m_opener, RecorderScript, true);
        m_record = m_root + "/record.txt";
        qputenv("RECORD_TO", m_record.toLocal8Bit());
        m_docs = m_root + "/My Documents";
        writeFile(m_docs + "/job log.txt", "log\n");
    }
    void TearDown() override { qunsetenv("RECORD_TO"); }

    // The texts as the program hands them over: ANSI.
    int open(LinuxShell& shell, const QString& file, const QString& parameters = {}, const QString& dir = {})
    {
        return shell.ShellExecuteA("Open", ansi(file), ansi(parameters), ansi(dir), win32::SW_SHOWNORMAL);
    }
    static std::string ansi(const QString& text) { return ansi::fromUtf16(text.toStdU16String()); }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_opener;
    QString m_record;
    QString m_docs;
};

// The texts are functions of the documents folder because that folder exists only once SetUp has
// run, after the table is built. A null dir means the call passes no folder.
struct OpenerCase {
    const char* name;
    std::function<QString(const QString& docs)> file; // what the program passes
    std::function<QString(const QString& docs)> dir;
    std::function<QString(const QString& docs)> argument; // what the opener must receive

    friend void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }
};

class LinuxShellOpener : public LinuxShellTest, public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(LinuxShellOpener, HandsTheTargetOverAsOneArgument)
{
    LinuxShell shell(m_opener);
    const OpenerCase& c = GetParam();
    EXPECT_EQ(open(shell, c.file(m_docs), {}, c.dir ? c.dir(m_docs) : QString()), 42);
    // Without a given folder the started program inherits the test's own working folder.
    const QString expectedDir = c.dir ? c.dir(m_docs) : QDir::currentPath();
    EXPECT_EQ(waitForRecord(m_record), ("1\n[" + c.argument(m_docs) + "]\n" + expectedDir + "\n").toStdString());
}

QString jobLog(const QString& docs)
{
    return docs + "/job log.txt";
}

// The blank in "job log.txt" must not split the argument, a backslash before the file name becomes
// a slash, and a relative name is completed from the given folder, while the address passes
// unchanged. The text file carries an execute mark but is still handed to the opener.
INSTANTIATE_TEST_SUITE_P(
    Targets, LinuxShellOpener,
    ::testing::Values(
        OpenerCase{"DocumentWithBlanks", jobLog, nullptr, jobLog},
        OpenerCase{"Folder", [](const QString& docs) { return docs; }, nullptr,
                   [](const QString& docs) { return docs; }},
        OpenerCase{"Address", [](const QString&) { return QStringLiteral("mailto:admin@example.invalid?subject=a b"); },
                   nullptr, [](const QString&) { return QStringLiteral("mailto:admin@example.invalid?subject=a b"); }},
        OpenerCase{"FolderAndFileJoinedWithBackslash", [](const QString& docs) { return docs + "\\job log.txt"; },
                   nullptr, jobLog},
        OpenerCase{"RelativeToTheGivenFolder", [](const QString&) { return QStringLiteral("job log.txt"); },
                   [](const QString& docs) { return docs; }, jobLog},
        OpenerCase{"ExecutableMarkOnAText",
                   [](const QString& docs) {
                       // Written only when the test body asks for the text, just before the call
                       // that opens it.
                       writeFile(docs + "/notes.txt", "just text\n", true);
                       return docs + "/notes.txt";
                   },
                   nullptr, [](const QString& docs) { return docs + "/notes.txt"; }}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

TEST_F(LinuxShellTest, MissingFileFolderOrAssociation)
{
    LinuxShell shell(m_opener);
    // The parent folder exists here but not in the next call, which decides between the file and
    // the path error.
    EXPECT_EQ(open(shell, m_docs + "/missing.txt"), win32::SE_ERR_FNF);
    EXPECT_EQ(open(shell, m_root + "/No Folder/missing.txt"), win32::SE_ERR_PNF);
    EXPECT_EQ(open(shell, QString()), win32::SE_ERR_FNF);
    EXPECT_EQ(shell.ShellExecuteA("print", jobLog(m_docs).toStdString(), "", "", 1), win32::SE_ERR_NOASSOC);

    // A missing opener counts as no association, whether it is given as a path or as a bare name.
    LinuxShell noOpener(m_root + "/tools/absent opener");
    EXPECT_EQ(open(noOpener, jobLog(m_docs)), win32::SE_ERR_NOASSOC);
    LinuxShell unknownOpener(QStringLiteral("wardline-no-such-opener"));
    EXPECT_EQ(open(unknownOpener, "http://example.invalid/"), win32::SE_ERR_NOASSOC);
    EXPECT_FALSE(QFile::exists(m_record));
}

TEST_F(LinuxShellTest, ExecutableStartsItselfInTheGivenFolderWithItsParameters)
{
    const QString program = m_root + "/bin dir/run me.sh";
    writeFile(program, RecorderScript, true);
    // With no opener present, a record can only come from the program itself.
    LinuxShell shell(m_root + "/tools/absent opener");
    // The quotes group words and are then dropped, so the program receives two arguments, the
    // second containing a blank.
    EXPECT_EQ(open(shell, program, "one \"two three\"", m_docs), 42);
    EXPECT_EQ(waitForRecord(m_record), ("2\n[one]\n[two three]\n" + m_docs + "\n").toStdString());
}

TEST_F(LinuxShellTest, AnsiPathsReachTheFileSystemInItsOwnEncoding)
{
    // "ü", "é", "Ü" and "€" are single ANSI bytes; the files are named in UTF-8.
    const QString folder = m_root + QString::fromUtf8("/Überwachung €");
    const QString program = folder + QString::fromUtf8("/prüfung.sh");
    writeFile(program, RecorderScript, true);
    writeFile(folder + QString::fromUtf8("/notiz é.txt"), "text\n");
    ASSERT_EQ(ansi(program).size(), static_cast<std::size_t>(program.size())) << "one byte per character";

    LinuxShell shell(m_opener);
    EXPECT_EQ(open(shell, program, QString::fromUtf8("sirène"), folder), 42);
    EXPECT_EQ(waitForRecord(m_record), ("1\n[sirène]\n" + folder + "\n").toStdString());
    // The old record must go, or the next wait would return it at once.
    QFile::remove(m_record);
    EXPECT_EQ(open(shell, folder + QString::fromUtf8("\\notiz é.txt")), 42) << "a document goes to the opener";
    EXPECT_EQ(waitForRecord(m_record),
              ("1\n[" + folder + QString::fromUtf8("/notiz é.txt") + "]\n" + QDir::currentPath() + "\n").toStdString());
    // A character ANSI cannot hold arrives as "?": no such file.
    writeFile(folder + QString::fromUtf8("/Сервер.sh"), RecorderScript, true);
    EXPECT_EQ(open(shell, folder + QString::fromUtf8("/Сервер.sh")), win32::SE_ERR_FNF);
}

// The wide call takes paths ANSI cannot hold as they are, each text ending at its first NUL.
TEST_F(LinuxShellTest, WidePathsReachTheFileSystemWhateverTheirLetters)
{
    const QString folder = m_root + QString::fromUtf8("/Łódź Сервер");
    const QString program = folder + QString::fromUtf8("/запуск.sh");
    writeFile(program, RecorderScript, true);
    // Guards the premise: the path loses letters in ANSI, so only the wide call can name this
    // file.
    ASSERT_NE(ansi(program).find('?'), std::string::npos);

    LinuxShell shell(m_opener);
    const auto wide = [](const QString& text) { return text.toStdU16String(); };
    EXPECT_EQ(shell.ShellExecuteW(u"Open", wide(program) + u'\0' + u"ignored", wide(QString::fromUtf8("раз два")),
                                  wide(folder), win32::SW_SHOWNORMAL),
              42);
    EXPECT_EQ(waitForRecord(m_record), ("2\n[раз]\n[два]\n" + folder + "\n").toStdString());
    EXPECT_EQ(shell.ShellExecuteW(u"Open", wide(folder + "/missing.txt"), u"", u"", win32::SW_SHOWNORMAL),
              win32::SE_ERR_FNF);
    EXPECT_EQ(shell.ShellExecuteW(u"print", wide(program), u"", u"", win32::SW_SHOWNORMAL), win32::SE_ERR_NOASSOC);
}

TEST_F(LinuxShellTest, ExecutableThatCannotStartReportsWhy)
{
    const QString program = m_root + "/bad interpreter.sh";
    // The file has the execute mark and a "#!" line, but its interpreter does not exist. The
    // kernel reports that with the same error as a missing file, yet the caller must see a bad
    // format, since the program itself is there.
    writeFile(program, "#!/nonexistent/interpreter\n", true);
    LinuxShell shell(m_opener);
    EXPECT_EQ(open(shell, program), win32::ERROR_BAD_FORMAT);
}

TEST_F(LinuxShellTest, BareProgramNameIsLookedUpOnPath)
{
    // The opener is absent, so 42 can only mean that the command itself was found and started.
    LinuxShell shell(m_root + "/tools/absent opener");
    EXPECT_EQ(open(shell, QStringLiteral("true")), 42);
}

} // namespace
} // namespace wl::platform
