/*
 * Checks how readsettings and writesettings carry the program's settings between
 * globals().settings and the Settings file in the folder that globals().console.datapath names.
 * The file has no keys: a value belongs to a field by its line number alone, so a line added,
 * dropped or moved shifts what follows it. Reading tests put a file, read it and compare fields,
 * while writing tests fill fields and compare the exact bytes. All of them work on the shared
 * globals, so a test must set the fields and the data folder it depends on before the call.
 */
#include "FileFixture.h"

#include "common/Ansi.h"
#include "common/SettingsFile.h"

#include <QDir>

using namespace wl;
using wl::test::FileFixture;
using wl::test::FileSizeLimit;

namespace {

// Twenty lines in the order of the file, as the program writes them.
QByteArray fullFile(const QByteArray& first = "False")
{
    // The first line is a parameter so that a test can put a bad Boolean there and see whether the
    // other nineteen are still read. The numbers differ from the defaults, such as interval 7
    // against 5 and count 250 against 1000, so a default cannot pass for a value read. The
    // fourteenth line, the popup's left, is empty on purpose.
    return first + "\r\nTrue\r\n7\r\n3\r\nFalse\r\nTrue\r\nFalse\r\n100\r\n200\r\n9000\r\n6000\r\n-120\r\n"
                   "500\r\n\r\n40\r\nTrue\r\nFalse\r\n250\r\n/data/export.txt\r\neof\r\n";
}

class SettingsFileTest : public FileFixture {
protected:
    // A read-only view for the expectations; a test that changes a setting goes through globals()
    // itself.
    const SettingsValues& s() const { return globals().settings; }
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaultsAndLeavesPositions)
{
    // Values set beforehand separate the fields that the defaults overwrite from those they leave
    // alone: 77 and "kept" must survive the call.
    globals().settings.reportleft.setNumber(77);
    globals().settings.settingsend = "kept";
    readsettings();
    EXPECT_TRUE(s().autopopup);
    EXPECT_TRUE(s().sortascending);
    EXPECT_EQ(s().reportinterval.text(), "5");
    EXPECT_EQ(s().sortcolumn.text(), "1");
    EXPECT_TRUE(s().reporterrors && s().reportrunning && s().reportnotrunning);
    EXPECT_FALSE(s().autoexport || s().autoexportoverwrite);
    EXPECT_EQ(s().autoexportcount.text(), "1000");
    // The default export path follows the data folder, so it cannot be a fixed text here.
    EXPECT_EQ(s().autoexportpath, QDir::toNativeSeparators(folder() + "/AutoExport.txt"));
    EXPECT_TRUE(s().mainleft.isEmpty());
    EXPECT_EQ(s().reportleft.text(), "77");
    EXPECT_EQ(s().settingsend, "kept");
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(SettingsFileTest, ReadsAllTwentyLines)
{
    put("Settings", fullFile());
    readsettings();
    EXPECT_FALSE(s().autopopup);
    EXPECT_TRUE(s().sortascending);
    EXPECT_EQ(s().reportinterval.text(), "7");
    EXPECT_EQ(s().sortcolumn.value(), 3);
    EXPECT_FALSE(s().reporterrors);
    EXPECT_TRUE(s().reportrunning);
    EXPECT_FALSE(s().reportnotrunning);
    EXPECT_EQ(s().reportheight.text(), "6000");
    EXPECT_EQ(s().mainleft.value(), -120);
    EXPECT_EQ(s().maintop.text(), "500");
    // An empty line stays an empty number and does not turn into 0.
    EXPECT_TRUE(s().popupleft.isEmpty());
    EXPECT_EQ(s().popuptop.text(), "40");
    EXPECT_TRUE(s().autoexport);
    EXPECT_FALSE(s().autoexportoverwrite);
    EXPECT_EQ(s().autoexportcount.text(), "250");
    EXPECT_EQ(s().autoexportpath, "/data/export.txt");
    EXPECT_EQ(s().settingsend, "eof");
}

TEST_F(SettingsFileTest, FileNameIsFoundWhateverItsCase)
{
    // Where file names are case-sensitive, opening "Settings" directly would miss this file, so
    // the reader has to look the name up.
    put("SETTINGS", fullFile());
    readsettings();
    EXPECT_EQ(s().autoexportpath, "/data/export.txt");
}

TEST_F(SettingsFileTest, ShortFileTakesTheLinesItHas)
{
    // Five lines only, the last one "-1", which counts as True. Fields past the end become False
    // or empty and do not take their defaults: the export count is empty here, but 1000 when the
    // whole file is missing.
    put("Settings", "true\r\nfalse\r\n12\r\n4\r\n-1\r\n");
    readsettings();
    EXPECT_TRUE(s().autopopup);
    EXPECT_FALSE(s().sortascending);
    EXPECT_EQ(s().reportinterval.text(), "12");
    EXPECT_EQ(s().sortcolumn.text(), "4");
    EXPECT_TRUE(s().reporterrors);
    EXPECT_FALSE(s().reportrunning || s().reportnotrunning || s().autoexport || s().autoexportoverwrite);
    EXPECT_TRUE(s().reportleft.isEmpty() && s().mainleft.isEmpty() && s().autoexportcount.isEmpty());
    EXPECT_TRUE(s().autoexportpath.isEmpty());
    // The end mark is "eof" although this file has no such line.
    EXPECT_EQ(s().settingsend, "eof");
}

TEST_F(SettingsFileTest, UnconvertibleBooleanEndsTheReading)
{
    // "Yes" is neither a Boolean word nor a number, so reading stops at line one. The second line
    // says True, yet sortascending stays False.
    put("Settings", fullFile("Yes"));
    readsettings();
    EXPECT_EQ(s().settingsend, "eof");
    EXPECT_FALSE(s().sortascending);
    EXPECT_TRUE(s().reportinterval.isEmpty());
    EXPECT_TRUE(s().autoexportpath.isEmpty());

    // Later in the file: the lines before it are kept.
    put("Settings", "True\r\nTrue\r\n7\r\n3\r\nmaybe\r\nTrue\r\n");
    // The first half has left its values in the globals. They are reset so that only the second
    // file can set them, and the data folder has to be named again afterwards.
    resetGlobals();
    globals().console.datapath = folder();
    readsettings();
    EXPECT_TRUE(s().autopopup && s().sortascending);
    EXPECT_EQ(s().sortcolumn.text(), "3");
    // The fifth line, "maybe", stops the reading, so the True on the sixth never reaches
    // reportrunning.
    EXPECT_FALSE(s().reporterrors || s().reportrunning);
}

// One text for the first line of the file and the Boolean it must give.
struct BooleanCase {
    const char* name;
    QByteArray line;
    std::optional<bool> value; // none: not a Boolean
};

class SettingsBooleanTest : public SettingsFileTest, public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(SettingsBooleanTest, ConvertsWordsAndNumbers)
{
    // The field starts as the opposite of the expected value, so a reader that leaves it alone
    // fails: for "TRUE" it starts as false. Lines that are no Boolean start from false as well.
    globals().settings.autopopup = !GetParam().value.value_or(true);
    put("Settings", fullFile(GetParam().line));
    readsettings();
    if (GetParam().value) {
        EXPECT_EQ(s().autopopup, *GetParam().value);
        EXPECT_EQ(s().autoexportpath, "/data/export.txt"); // reading went on
    } else {
        EXPECT_FALSE(s().autopopup);
        EXPECT_TRUE(s().autoexportpath.isEmpty());
    }
}

// Words match in any letter case and with blanks around them, and a number is True unless it is
// zero, so "0.5" is True and "0.0" False. The whole line must convert: "1x" ends the reading,
// although val would take the 1 from such a text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBooleanTest,
    ::testing::Values(BooleanCase{"UpperTrue", "TRUE", true}, BooleanCase{"LowerFalse", "false", false},
                      BooleanCase{"MixedTrue", "tRuE", true}, BooleanCase{"Zero", "0", false},
                      BooleanCase{"MinusOne", "-1", true}, BooleanCase{"Seven", "7", true},
                      BooleanCase{"ZeroDecimal", "0.0", false}, BooleanCase{"Fraction", "0.5", true},
                      BooleanCase{"Blanks", "  True ", true}, BooleanCase{"Empty", "", std::nullopt},
                      BooleanCase{"Word", "Yes", std::nullopt}, BooleanCase{"NumberAndText", "1x", std::nullopt},
                      BooleanCase{"Sign", "-", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, WritesTheTwentyLinesInTheirTextForms)
{
    SettingsValues& v = globals().settings;
    v.autopopup = true;
    v.reportinterval.setText("5");
    v.sortcolumn.setText("2");
    v.reportrunning = true;
    v.reportleft.setNumber(1500);
    v.mainleft.setNumber(-300);
    // A number field is written as the text it holds, so "abc" comes out unchanged.
    v.maintop.setText("abc");
    v.autoexportoverwrite = true;
    v.autoexportcount.setNumber(1000);
    // The hex escape ends at the "x" because that is no hex digit. The character must reach the
    // file as the single byte E9.
    v.autoexportpath = QString::fromLatin1("/d/\xe9xport.txt");
    // The last line is written as "eof" whatever this field holds.
    v.settingsend = "not eof";
    writesettings();
    // The path with the system's separators.
#ifdef _WIN32
    const QByteArray path = "\\d\\\xe9xport.txt";
#else
    const QByteArray path = "/d/\xe9xport.txt";
#endif
    // Numbers never set become empty lines: three follow 1500 and two follow "abc". Booleans never
    // set are written as False.
    EXPECT_EQ(take("Settings"), "True\r\nFalse\r\n5\r\n2\r\nFalse\r\nTrue\r\nFalse\r\n1500\r\n\r\n\r\n\r\n"
                                "-300\r\nabc\r\n\r\n\r\nFalse\r\nTrue\r\n1000\r\n" +
                                    path + "\r\neof\r\n");
    EXPECT_TRUE(m_boxes.boxes.empty());
}

struct ExportFolderCase {
    const char* name;
    const char* folder; // UTF-8, in the data folder
    const char* file;   // the export file in it
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw members.
    friend void PrintTo(const ExportFolderCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsExportFolderTest : public SettingsFileTest, public ::testing::WithParamInterface<ExportFolderCase> {};

// The export path is written as ANSI ("?" for what it cannot hold) with the system's separators, and a path in
// the data folder reads back to that folder.
TEST_P(SettingsExportFolderTest, ExportPathInTheDataFolderReadsBackToIt)
{
    const QString data = folder() + "/" + QString::fromUtf8(GetParam().folder);
    ASSERT_TRUE(QDir().mkpath(data + "/exports"));
    globals().console.datapath = data;
    // There is no file yet, so this reading yields the default export path inside the data folder.
    readsettings();
    const QString path = QDir::toNativeSeparators(data + "/" + GetParam().file);
    if (QString(GetParam().file) == "AutoExport.txt")
        EXPECT_EQ(s().autoexportpath, path);
    // Given with forward slashes, so the conversion to the system's separators has to happen in
    // writesettings.
    globals().settings.autoexportpath = data + "/" + GetParam().file;
    writesettings();
    QFile file(data + "/Settings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Index 18 is the nineteenth line, the export path. Splitting at the line feed leaves the
    // carriage return on it.
    EXPECT_EQ(file.readAll().split('\n').value(18), toAnsi(path) + "\r");

    // Cleared so that the path expected below can only come from the file.
    globals().settings.autoexportpath.clear();
    readsettings();
    EXPECT_EQ(s().autoexportpath, path);
    EXPECT_TRUE(m_boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SettingsExportFolderTest,
    ::testing::Values(ExportFolderCase{"AnsiHoldsTheFolder", "Pr\u00fcfung", "AutoExport.txt"},
                      ExportFolderCase{"AnsiCannotHoldTheFolder", "\u0141\u00f3d\u017a", "AutoExport.txt"},
                      ExportFolderCase{"InASubfolder", "\u0141\u00f3d\u017a", "exports/Report.txt"},
                      ExportFolderCase{"CyrillicFolder", "\u041e\u0442\u0447\u0451\u0442\u044b", "AutoExport.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored path elsewhere is read as it stands, "?" and all, and so is one that only begins with the data
// folder's stored form.
TEST_F(SettingsFileTest, ExportPathOutsideTheDataFolderIsReadAsItStands)
{
    const QString data = folder() + QString::fromUtf8("/\u0141\u00f3d\u017a");
    ASSERT_TRUE(QDir().mkpath(data));
    globals().console.datapath = data;
    // The data folder as it looks after a trip through ANSI, with "?" for any letter that was
    // lost. Lines built from it convert to bytes and back unchanged.
    const QString stored = fromAnsi(toAnsi(QDir::toNativeSeparators(data)));
    // The second path continues the folder's stored form with "x" where a separator would have to
    // follow, so comparing beginnings alone would wrongly move it into the data folder.
    for (const QString& line : {QDir::toNativeSeparators(folder() + "/other/AutoExport.txt"),
                                stored + "x" + QDir::separator() + "AutoExport.txt", QString("C:\\?\\x.txt")}) {
        QFile file(data + "/Settings");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes = fullFile();
        bytes.replace("/data/export.txt", toAnsi(line));
        file.write(bytes);
        file.close();
        readsettings();
        EXPECT_EQ(s().autoexportpath, line);
    }
}

TEST_F(SettingsFileTest, WritingTwiceAndReadingBackGiveTheSameFile)
{
    // Reading and writing must lose nothing: the empty line, the negative number and the Booleans
    // come back as the same bytes.
    put("Settings", fullFile());
    readsettings();
    writesettings();
    const QByteArray first = take("Settings");
    // The same but for the path's separators, the system's.
    EXPECT_EQ(first,
              QByteArray(fullFile()).replace("/data/export.txt", toAnsi(QDir::toNativeSeparators("/data/export.txt"))));
    writesettings();
    EXPECT_EQ(take("Settings"), first);
}

TEST_F(SettingsFileTest, WriteFailureShowsTheErrorBoxAndKeepsTheOldFile)
{
    if (!wl::test::HasFileSizeLimit)
        GTEST_SKIP() << "no file size limit on this system";
    // The old file is 119 bytes long, so it has to be put before the limit of 100 applies.
    put("Settings", fullFile());
    // This path alone takes the new file past 100 bytes, so the write cannot finish.
    globals().settings.autoexportpath = QString(200, u'x');
    {
        FileSizeLimit limit(100);
        writesettings();
    }
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    // Only the fixed parts of the prompt are compared, blanks and spelling included; the error's
    // number and description are left open.
    EXPECT_TRUE(m_boxes.boxes[0].prompt.startsWith(" Error  ")) << m_boxes.boxes[0].prompt.toStdString();
    EXPECT_TRUE(m_boxes.boxes[0].prompt.contains("  occured:   "));
    EXPECT_EQ(m_boxes.boxes[0].style, 16);
    EXPECT_EQ(m_boxes.boxes[0].title, "Wardline");
    EXPECT_EQ(take("Settings"), fullFile());
}

TEST_F(SettingsFileTest, WriteFailureTexts)
{
    // Each failed write shows one box, so the boxes stand in the order of the calls: first a
    // folder that does not exist, then a directory that occupies the file's name.
    globals().console.datapath = folder() + "/missing";
    writesettings();
    globals().console.datapath = folder();
    ASSERT_TRUE(QDir(folder()).mkdir("Settings"));
    writesettings();
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_EQ(m_boxes.boxes[0].prompt, " Error  76  occured:   Path not found");
    EXPECT_EQ(m_boxes.boxes[1].prompt, " Error  70  occured:   Permission denied");
}

} // namespace
