/*
 * Checks TextFiles against real files in the fixture's folder: whole rewrites, appending, the line
 * readers and the small file operations. Text is stored as ANSI bytes with CR LF after each line
 * written, and failures come back as a FileResult with a number and a description. A rewrite works
 * through a temporary file beside the target, so several tests compare the folder's listing as
 * well as the content. A file size limit makes writes fail part-way, and on systems with fork a
 * child process is killed in the middle of one.
 */
#include "FileFixture.h"

#include "common/TextFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace wl;
using wl::test::FileFixture;
using wl::test::FileSizeLimit;

namespace {

class TextFilesTest : public FileFixture {};

TEST_F(TextFilesTest, RewriteEndsEveryLineWithCrLfAndKeepsAnsiBytes)
{
    // The old content is longer than the new, so any tail left behind would show in the
    // comparison.
    put("f", "old content that is longer than the new one\r\n");
    const QString ansi = QString::fromLatin1("caf\xe9 \xa7");
    ASSERT_TRUE(TextFiles::rewrite(file("f"), {"one", "", ansi, "  blanks  "}).ok());
    EXPECT_EQ(take("f"), QByteArray("one\r\n\r\ncaf\xe9 \xa7\r\n  blanks  \r\n"));

    // A rewrite with no lines leaves an empty file, without a line break.
    ASSERT_TRUE(TextFiles::rewrite(file("f"), {}).ok());
    EXPECT_EQ(take("f"), QByteArray());
}

// A file that holds what a rewrite would write is neither written nor replaced: its modification time stays.
// Bytes of the same size that differ are written.
TEST_F(TextFilesTest, RewriteOfTheBytesTheFileHoldsLeavesItUntouched)
{
    // Three days back, so that a write shows however coarse the file system's times are.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    // Setting the time needs an open file, and ReadWrite opens it without cutting the content. A
    // failed ASSERT_TRUE returns from this lambda only, not from the test.
    const auto ageFile = [&](const QString& name) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    // QFileInfo caches what it reads, so a new one is made for each question.
    const auto modified = [&](const QString& name) { return QFileInfo(file(name)).lastModified(); };

    put("f", "one\r\ncaf\xe9\r\n");
    ageFile("f");
    ASSERT_TRUE(TextFiles::rewrite(file("f"), {"one", QString::fromLatin1("caf\xe9")}).ok());
    EXPECT_EQ(modified("f"), old);

    put("e", "");
    ageFile("e");
    ASSERT_TRUE(TextFiles::createEmpty(file("e")).ok());
    EXPECT_EQ(modified("e"), old);

    // "cafe" takes as many bytes as the old word, 11 in the whole file either way, so comparing
    // sizes alone would miss the change.
    ASSERT_TRUE(TextFiles::rewrite(file("f"), {"one", "cafe"}).ok());
    EXPECT_EQ(take("f"), QByteArray("one\r\ncafe\r\n"));
    EXPECT_NE(modified("f"), old);
    // Hidden is asked for because names that begin with a dot, as the temporary files do, are
    // otherwise left out on Unix.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), (QStringList{"e", "f"}));
}

TEST_F(TextFilesTest, FailedRewriteLeavesTheOldFileAndNoTemporary)
{
    if (!wl::test::HasFileSizeLimit)
        GTEST_SKIP() << "no file size limit on this system";
    const QByteArray old = "old line 1\r\nold line 2\r\n";
    put("f", old);
    // Fifty lines of 21 characters and a line break make 1150 bytes, far over the limit of 64.
    const QStringList many(50, QStringLiteral("a line of new content"));
    FileResult result;
    {
        // The limit ends with this block, before the checks; the result is declared outside so
        // that it outlives it.
        FileSizeLimit limit(64);
        result = TextFiles::rewrite(file("f"), many);
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(take("f"), old);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
}

// A rewrite killed part-way leaves its temporary file beside the old one, named so that start-up can find it;
// the old file stays whole. Removing leftovers takes those files only.
TEST_F(TextFilesTest, InterruptedRewriteLeavesARecognisableTemporaryThatIsRemovedAlone)
{
    const QByteArray old = "old line\r\n";
    put("Computerlist", old);
#ifdef _WIN32
    // No fork on Windows: the leftover is put there as a killed rewrite leaves it.
    put(".~Computerlist.0f1e2d3c.tmp", "a line of new");
#else
    // The child takes the limit and the signal, so the test process itself goes on unharmed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The size limit's signal ends the child in the middle of its write, as a kill would.
        rlimit none{0, 0};
        // The default action of SIGXFSZ may dump core; a core limit of zero prevents the file.
        setrlimit(RLIMIT_CORE, &none);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // If the signal were ignored, the write would merely fail, and the rewrite could tidy up
        // and return as in the test above.
        std::signal(SIGXFSZ, SIG_DFL);
        // Needs 2300 bytes where 16 are allowed. Should it return all the same, _exit ends the
        // child without running the test framework a second time, and the check of the status
        // below fails.
        TextFiles::rewrite(file("Computerlist"), QStringList(100, QStringLiteral("a line of new content")));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
#endif
    EXPECT_EQ(take("Computerlist"), old);
    QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("Computerlist");
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(".~Computerlist.")) << left[0].toStdString();
    EXPECT_TRUE(TextFiles::isInterruptedRewrite(left[0]));

    // Only a rewrite of one of the named files leaves such a name; a user's file that looks alike stays.
    const QStringList others = {"SRV-FILE01", "SRV.abcd1234.tmp", ".~x.ABCDEFGH.tmp", ".~x.abcd123.tmp",
                                "~x.abcd1234.tmp", ".~.abcd1234.tmp", "Computerlist.aB3dE6", ".wardline.lock",
                                ".~My report.csv.backup01.tmp", ".~notes.txt.20261218.tmp",
                                ".~SRV-FILE02.0a1b2c3d.tmp", ".~Computerlist.0a1b2c3d.tmp.old"};
    for (const QString& name : others) {
        put(name, "keep\r\n");
    }
    // These fail by their form alone. The remaining names are tested only through the removal,
    // which also goes by the list of files.
    for (const QString& name : QStringList{"SRV-FILE01", "SRV.abcd1234.tmp", "~x.abcd1234.tmp", ".~.abcd1234.tmp",
                                           "Computerlist.aB3dE6", ".wardline.lock"})
        EXPECT_FALSE(TextFiles::isInterruptedRewrite(name)) << name.toStdString();
    // The server's file is spelt in other letters than its name, as the folder's files are found.
    put(".~srv-file01.0a1b2c3d.tmp", "half");
    // A directory with a fitting name must stay, even though Settings is in the list.
    ASSERT_TRUE(QDir(folder()).mkdir(".~Settings.abcdefgh.tmp"));
    // The two are the leftover of Computerlist and the half-written server file. SRV-X has no
    // leftover, and the directory is not counted.
    EXPECT_EQ(TextFiles::removeInterruptedRewrites(folder(), {"Computerlist", "Settings", "SRV-FILE01", "SRV-X"}), 2);
    QStringList expected = others;
    expected << "Computerlist";
    expected.sort();
    QStringList kept = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    // Both lists are sorted the same way, since the order of entryList can differ from that of
    // QStringList::sort.
    kept.sort();
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(QFileInfo(file(".~Settings.abcdefgh.tmp")).isDir());
}

// Here the name is a path inside the test's folder, not a title for the case.
struct WriteErrorCase {
    const char* name;
    int number;
    const char* description;
};

class TextFilesWriteErrorTest : public FileFixture, public ::testing::WithParamInterface<WriteErrorCase> {};

TEST_P(TextFilesWriteErrorTest, ReportsTheAutomationObjectsError)
{
    ASSERT_TRUE(QDir(folder()).mkdir("dir"));
    const QString path = file(GetParam().name);
    // Both ways of writing must report the same error for the same obstacle.
    for (const FileResult& r : {TextFiles::rewrite(path, {"x"}), TextFiles::createEmpty(path)}) {
        EXPECT_EQ(r.number, GetParam().number);
        EXPECT_EQ(r.description, GetParam().description);
    }
}

// The titles come from the index because GoogleTest allows no slash in them, and "missing/f" has
// one. A case added here needs a title of its own.
INSTANTIATE_TEST_SUITE_P(Cases, TextFilesWriteErrorTest,
                         ::testing::Values(WriteErrorCase{"missing/f", 76, "Path not found"},
                                           WriteErrorCase{"dir", 70, "Permission denied"}),
                         [](const auto& info) { return info.index == 0 ? "MissingFolder" : "FolderInPlace"; });

TEST_F(TextFilesTest, AppendAddsOneLineToAnExistingFile)
{
    put("log", "first\r\n");
    ASSERT_TRUE(TextFiles::appendLine(file("log"), "second").ok());
    // An empty text still adds a line, which is just the line break.
    ASSERT_TRUE(TextFiles::appendLine(file("log"), "").ok());
    EXPECT_EQ(take("log"), QByteArray("first\r\nsecond\r\n\r\n"));
}

TEST_F(TextFilesTest, AppendThatCannotBeWrittenWhollyFails)
{
    if (!wl::test::HasFileSizeLimit)
        GTEST_SKIP() << "no file size limit on this system";
    // Sixty bytes leave room for 4 under the limit of 64, while the line needs 34 with its break.
    // Only the failure is checked, not how much of the line got into the file.
    put("log", QByteArray(60, 'x'));
    FileResult r;
    {
        FileSizeLimit limit(64);
        r = TextFiles::appendLine(file("log"), "a line longer than the room left");
    }
    EXPECT_FALSE(r.ok());
}

TEST_F(TextFilesTest, AppendToAMissingFileFailsAndCreatesNothing)
{
    // Appending never creates the file: the caller gets error 53 and the line is not stored.
    const FileResult r = TextFiles::appendLine(file("log"), "lost");
    EXPECT_EQ(r.number, 53);
    EXPECT_EQ(r.description, "File not found");
    EXPECT_FALSE(QFile::exists(file("log")));

    ASSERT_TRUE(QDir(folder()).mkdir("dir"));
    EXPECT_EQ(TextFiles::appendLine(file("dir"), "x").number, 70);
}

// The two readers differ in a last line without a break: for "a" CR LF "b" the whole-file reader
// gives only "a", the fixed one also "b".
struct ReadCase {
    const char* name;
    QByteArray content;
    QStringList everyLine;  // the whole-file reader
    QStringList firstThree; // the fixed reader, three lines asked
};

class TextFilesReadTest : public FileFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TextFilesReadTest, ReadsTheLinesTheLineBreaksCount)
{
    put("f", GetParam().content);
    EXPECT_EQ(TextFiles::readAllLines(file("f")), GetParam().everyLine);
    const LinesRead read = TextFiles::readLines(file("f"), 3);
    EXPECT_EQ(read.lines, GetParam().firstThree);
    // Ended early means fewer lines than asked for; a file with exactly three, or more, does not
    // count as such.
    EXPECT_EQ(read.endedEarly, GetParam().firstThree.size() < 3);
}

// CR LF, a lone LF and a lone CR each end one line, so two CR LF pairs in a row enclose an empty
// line and not three. Bytes such as FF and 01 come through as the characters with the same codes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFilesReadTest,
    ::testing::Values(ReadCase{"Empty", "", {}, {}}, ReadCase{"LastLineWithoutBreak", "a\r\nb", {"a"}, {"a", "b"}},
                      ReadCase{"EveryLineBroken", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
                      ReadCase{"OnlyUnbrokenLine", "30", {}, {"30"}},
                      ReadCase{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}, {"", "", "x"}},
                      ReadCase{"LoneLfAndCr", "a\nb\rc\r\n", {"a", "b", "c"}, {"a", "b", "c"}},
                      ReadCase{"CrLfCountsOnce", "a\r\n\r\n", {"a", ""}, {"a", ""}},
                      ReadCase{"MoreThanAsked", "1\r\n2\r\n3\r\n4\r\n", {"1", "2", "3", "4"}, {"1", "2", "3"}},
                      ReadCase{"AnsiBytes",
                               "\xe4\xff\x01\r\n",
                               {QString::fromLatin1("\xe4\xff\x01")},
                               {QString::fromLatin1("\xe4\xff\x01")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFilesTest, MissingFileOrFolderGivesNoLines)
{
    // This reader gives an empty list for a missing file and for a directory alike, so its callers
    // cannot tell them from an empty file.
    EXPECT_TRUE(TextFiles::readAllLines(file("none")).isEmpty());
    const LinesRead read = TextFiles::readLines(file("none"), 2);
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.endedEarly);

    ASSERT_TRUE(QDir(folder()).mkdir("dir"));
    EXPECT_TRUE(TextFiles::readAllLines(file("dir")).isEmpty());
}

TEST_F(TextFilesTest, ReadForARewriteTellsAnUnreadableFileFromAMissingOne)
{
    // The old entry shows that the list is emptied even when there is nothing to read.
    QStringList lines{"stale"};
    // A missing file counts as success, so a rewrite can start from no lines. A directory, below,
    // gives error 70, which lets the caller stop before writing over something it could not read.
    EXPECT_TRUE(TextFiles::readExisting(file("none"), lines).ok());
    EXPECT_TRUE(lines.isEmpty());

    put("f", "a\r\nb");
    EXPECT_TRUE(TextFiles::readExisting(file("f"), lines).ok());
    EXPECT_EQ(lines, QStringList{"a"});
    // By default an unbroken last line is dropped; a caller that must not lose it asks for Kept.
    EXPECT_TRUE(TextFiles::readExisting(file("f"), lines, TextFiles::LastLine::Kept).ok());
    EXPECT_EQ(lines, (QStringList{"a", "b"}));

    ASSERT_TRUE(QDir(folder()).mkdir("dir"));
    const FileResult read = TextFiles::readExisting(file("dir"), lines);
    EXPECT_EQ(read.number, 70);
    EXPECT_EQ(read.description, "Permission denied");
    // The lines of the reading before are gone after a failure too, so an empty list alone does
    // not mean an empty file.
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(TextFilesTest, ExistsCreateSizeAndRemove)
{
    ASSERT_TRUE(QDir(folder()).mkdir("dir"));
    // A directory is not a file here: it does not exist and has no size.
    EXPECT_FALSE(TextFiles::exists(file("dir")));
    EXPECT_FALSE(TextFiles::size(file("dir")).has_value());
    EXPECT_FALSE(TextFiles::exists(file("f")));
    EXPECT_FALSE(TextFiles::size(file("f")).has_value());

    put("f", "12345\r\n");
    EXPECT_TRUE(TextFiles::exists(file("f")));
    // Five digits and the two bytes of the line break.
    EXPECT_EQ(TextFiles::size(file("f")), 7);

    ASSERT_TRUE(TextFiles::createEmpty(file("f")).ok());
    EXPECT_EQ(TextFiles::size(file("f")), 0);

    ASSERT_TRUE(TextFiles::remove(file("f")).ok());
    EXPECT_FALSE(QFile::exists(file("f")));
    // Removing a file that is already gone is reported as error 53, not passed over as success.
    EXPECT_EQ(TextFiles::remove(file("f")).number, 53);
}

} // namespace
