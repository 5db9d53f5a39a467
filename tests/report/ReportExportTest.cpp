/*
 * Checks how the rows of the report list become a text file, from the chosen name to the bytes on
 * disk. The window tests queue a save-dialog answer, call mnuexport_Click or mnuclear_Click and
 * read the file back. globals().report.exportcancelled tells whether the rows were really written.
 * The name rule and append() are static functions of ReportExportFile and are tested without
 * opening a window.
 */
#include "ReportFixture.h"

#include "report/ReportExportFile.h"

#include <QFile>

namespace wl::testing {
namespace {

struct NameCase {
    const char* name;
    const char* chosen;
    const char* written;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

// A name ending in ".txt", in capitals or not, is left alone. Otherwise what follows the last dot
// of the file name is replaced, so "report.2026.log" gives "report.2026.txt", and a name without a
// dot gets ".txt" added. Dots in folder names do not count, with "/" or "\\" as the separator.
const NameCase NameCases[] = {
    {"Txt", "/data/report.txt", "/data/report.txt"},
    {"TxtInCapitals", "/data/REPORT.TXT", "/data/REPORT.TXT"},
    {"TxtInMixedCase", "/data/Report.tXt", "/data/Report.tXt"},
    {"TxtInCapitalsBeforeAnother", "/data/report.TXT.csv", "/data/report.TXT.txt"},
    {"OtherExtension", "/data/report.csv", "/data/report.txt"},
    {"TwoDots", "/data/report.2026.log", "/data/report.2026.txt"},
    {"TrailingDot", "/data/report.", "/data/report.txt"},
    {"NoExtension", "/data/report", "/data/report.txt"},
    {"DotInFolderOnly", "/data.d/report", "/data.d/report.txt"},
    {"WindowsPath", "C:\\Temp.1\\report", "C:\\Temp.1\\report.txt"},
};

class ExportNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportNameTest, WrittenFileAlwaysEndsInTxt)
{
    EXPECT_EQ(ReportExportFile::txtName(GetParam().chosen), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Names, ExportNameTest, ::testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ReportExportTest : public ReportFixture {};

TEST_F(ReportExportTest, ExportWritesEveryRowAsTabSeparatedAnsiLines)
{
    startWatching();
    Form9& r = showReport();
    // Acknowledging the stopped service gives one row a filled last column, so the file shows both
    // forms of that field.
    r.ListView1->selectItem(2);
    r.mnuaknowledge_Click();
    const QString runs = QString("L") + QChar(0xE4) + "uft"; // Latin-1 text stays one byte
    r.ListView1->setSubItem(1, 4, runs);
    tp().dialogs().queueSaveFile(filePath("report.csv"));

    r.mnuexport_Click();

    ASSERT_EQ(tp().dialogs().calls().size(), 1u);
    const platform::FileDialogRequest& request = tp().dialogs().calls()[0].request;
    EXPECT_EQ(request.title, "Save File As");
    EXPECT_EQ(request.filter, "Textfile (*.txt)|*.txt");
    EXPECT_EQ(request.defaultExt, "txt");
    EXPECT_FALSE(fileExists("report.csv"));
    // The four rows come from one pass and carry the same date and time, so the first row's stamp
    // serves for them all.
    const QString stamp = r.ListView1->text(1) + "\t" + r.ListView1->subItem(1, 1);
    // Fields without a value are written as the blanks the list holds, not left out: padding for
    // the action and one space for the acknowledgement. Each line therefore has seven fields, six
    // tabs and a closing CR LF.
    const QByteArray expected =
        (stamp + "\tSRV-A\tSpooler\t" + runs + "\t            \t \r\n" + stamp +
         "\tSRV-A\tDfs\tStopped\tAlert            \tAcknowledged\r\n" + stamp +
         "\tSRV-B\tSpooler\tRunning\t            \t \r\n" + stamp + "\tSRV-B\tW3SVC\tRunning\t            \t \r\n")
            .toLatin1();
    EXPECT_EQ(readFile("report.txt"), expected);
    EXPECT_FALSE(globals().report.exportcancelled);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass) << "the export removes no rows";
}

TEST_F(ReportExportTest, NameChosenInCapitalsIsTheOnlyFileWritten)
{
    startWatching();
    Form9& r = showReport();
    // The chosen name already ends in ".TXT", so no second name is derived from it and there is
    // nothing to ask about.
    tp().dialogs().queueSaveFile(filePath("REPORT.TXT"));
    r.mnuexport_Click();
    EXPECT_EQ(fileLines("REPORT.TXT").size(), RowsPerPass);
    EXPECT_FALSE(fileExists("REPORT.txt"));
    EXPECT_TRUE(tp().msg().boxes().empty()) << "no question about a file of another name";
    EXPECT_FALSE(globals().report.exportcancelled);
}

TEST_F(ReportExportTest, ExportFollowsTheListsOrderAndReplacesTheFile)
{
    startWatching();
    Form9& r = showReport();
    // The old file has five lines and the report four, so an export that added to it would leave
    // nine.
    writeFile("sorted.txt", "old line\r\nand another\r\nand a third\r\nand more\r\nand more\r\n");
    r.Option2->click();
    // ColumnClick counts columns from 1, so 3 is the computer column, which is field 2 when the
    // exported line is split from 0.
    r.ListView1_ColumnClick(3); // Computer: descending
    tp().dialogs().queueSaveFile(filePath("sorted.txt"));
    r.mnuexport_Click();
    const QStringList lines = fileLines("sorted.txt");
    ASSERT_EQ(lines.size(), RowsPerPass);
    EXPECT_EQ(lines[0].section('\t', 2, 2), "SRV-B");
    EXPECT_EQ(lines[3].section('\t', 2, 2), "SRV-A");
}

TEST_F(ReportExportTest, EmptyListGivesAnEmptyFile)
{
    startWatching();
    Form9& r = showReport();
    r.ListView1->clearRows();
    tp().dialogs().queueSaveFile(filePath("empty"));
    r.mnuexport_Click();
    // Existence is asserted first, because being empty would not by itself show that the export
    // created the file.
    ASSERT_TRUE(fileExists("empty.txt"));
    EXPECT_TRUE(readFile("empty.txt").isEmpty());
}

TEST_F(ReportExportTest, TimerRunsAgainOnlyWhenItRanBefore)
{
    startWatching();
    Form9& r = showReport();
    // Both starting states are needed: an export that simply switched the timer on at its end
    // would pass with true and fail with false.
    for (const bool on : {true, false}) {
        r.Timer1->setEnabled(on);
        tp().dialogs().queueSaveFile(std::nullopt);
        r.mnuexport_Click();
        EXPECT_EQ(r.Timer1->Enabled(), on);
        EXPECT_TRUE(globals().report.exportcancelled);
    }
    EXPECT_TRUE(tp().msg().boxes().empty());
}

TEST_F(ReportExportTest, AnotherFileOfTheTxtNameIsReplacedOnlyAfterAsking)
{
    startWatching();
    Form9& r = showReport();
    writeFile("keep.txt", "precious\r\n");
    // The question names the ".txt" file that would be written, not the ".csv" name chosen. The
    // save dialog was only given "keep.csv", so it could not have asked about "keep.txt".
    const QString question =
        QDir::toNativeSeparators(filePath("keep.txt")) + " already exists.\r\nDo you want to replace it?";

    tp().msg().expect(question, platform::mb::No);
    tp().dialogs().queueSaveFile(filePath("keep.csv"));
    r.mnuexport_Click();
    EXPECT_EQ(readFile("keep.txt"), "precious\r\n");
    // Answering No counts as a cancelled export, just like closing the save dialog. The later Yes
    // must set the flag back to false.
    EXPECT_TRUE(globals().report.exportcancelled);

    tp().msg().expect(question, platform::mb::Yes);
    tp().dialogs().queueSaveFile(filePath("keep.csv"));
    r.mnuexport_Click();
    EXPECT_EQ(fileLines("keep.txt").size(), RowsPerPass);
    EXPECT_FALSE(globals().report.exportcancelled);
}

TEST_F(ReportExportTest, FileThatCannotBeWrittenIsReportedAndKeepsTheRows)
{
    startWatching();
    Form9& r = showReport();
    QDir(folder()).mkdir("taken.txt"); // a folder in the file's place
    // The boxes come in this order: the question before clearing, then the error from the save
    // that Yes starts. Since the save failed, the rows must stay, or they would be lost.
    tp().msg().expect(SaveBeforeClearing, platform::mb::Yes);
    tp().msg().expect(" Error  70  occured:   Permission denied", platform::mb::OK);
    tp().dialogs().queueSaveFile(filePath("taken.txt"));
    r.mnuclear_Click();
    EXPECT_EQ(tp().msg().boxes().back().style, platform::mb::Critical);
    EXPECT_EQ(r.ListView1->count(), RowsPerPass);
}

TEST_F(ReportExportTest, AppendNeedsTheFileAndWritesAllLinesAtOnce)
{
    const QString path = filePath("log.txt");
    // append() does not create the file, and it tells a missing file from a missing folder by the
    // error number.
    EXPECT_EQ(ReportExportFile::append(path, {"a"}).number, fileerror::FileNotFound);
    EXPECT_EQ(ReportExportFile::append(filePath("no/log.txt"), {"a"}).number, fileerror::PathNotFound);
    EXPECT_FALSE(fileExists("log.txt"));
    // Existing text stays and each added line gets its own CR LF, so "x" is followed by "a\tb" and
    // "c" on lines of their own.
    writeFile("log.txt", "x\r\n");
    EXPECT_TRUE(ReportExportFile::append(path, {"a\tb", "c"}).ok());
    EXPECT_EQ(readFile("log.txt"), "x\r\na\tb\r\nc\r\n");
}

} // namespace
} // namespace wl::testing
