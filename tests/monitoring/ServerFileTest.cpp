/*
 * Pins down how a server's file is brought into its standard form and how service records are cut
 * from it. The form's lookinfile is run on real files, and the results are compared byte for byte.
 * Two functions that work on raw bytes, isNormalised and one overload of records, are held against
 * the slower route through lines, which serves as the reference. The table of before and after
 * contents feeds all of these comparisons, so a new row there widens several tests at once.
 */
#include "monitoring/MonitoringFixture.h"

#include "common/TextFiles.h"
#include "monitoring/ServerFile.h"
#include "monitoring/ServiceRecord.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace wl::testing {
namespace {

// What the normalisation appends to a file that has no marker line; it opens with that marker
// itself, so a second run finds it and appends nothing.
const QByteArray Template = "[Properties:]\r\n[Servername / Alias:]\r\n\r\n[IP Address / Subnet:]\r\n\r\n"
                            "[Role / Priority:]\r\n\r\n[Location / Department:]\r\n\r\n[Responsibles / Contact:]\r\n"
                            "\r\n[Action list for monitoring staff]\r\n\r\n[Remarks / Comments:]\r\n\r\n[EOF]\r\n";

struct LookCase {
    const char* name;
    QByteArray before;
    QByteArray after;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

// The marker [Properties:] splits the rules: empty lines go before it and stay after it. Text
// behind the last line break is dropped, which is how the unfinished Dfs line of one case gets
// lost, and a bare line feed becomes a carriage return and line feed.
const LookCase LookCases[] = {
    {"EmptyLinesAmongRecordsAndInBlock",
     "\r\nSpooler;Spooler;Alert;;;;;\r\n\r\nDfs;Dfs;;;;;;\r\n[Properties:]\r\n[Servername / Alias:]\r\n\r\n"
     "[Remarks / Comments:]\r\nfirst\r\n\r\nthird\r\n[EOF]\r\n",
     "Spooler;Spooler;Alert;;;;;\r\nDfs;Dfs;;;;;;\r\n[Properties:]\r\n[Servername / Alias:]\r\n\r\n"
     "[Remarks / Comments:]\r\nfirst\r\n\r\nthird\r\n[EOF]\r\n"},
    {"RecordsOnly", "Spooler;Spooler;Alert;;;;;\r\n", "Spooler;Spooler;Alert;;;;;\r\n" + Template},
    {"EmptyFile", "", Template},
    {"TextAfterSeventhSemicolonKept", "Spooler;Spooler;;;;;;remark\r\n", "Spooler;Spooler;;;;;;remark\r\n" + Template},
    {"LineWithoutSemicolonKept", "a note\r\nSpooler;Spooler;;;;;;\r\n" + Template,
     "a note\r\nSpooler;Spooler;;;;;;\r\n" + Template},
    {"LastLineWithoutLineBreakLost", "Spooler;Spooler;;;;;;\r\nDfs;Dfs;;;;;;", "Spooler;Spooler;;;;;;\r\n" + Template},
    {"SecondMarkerIsPropertiesText", "[Properties:]\r\n\r\n[Properties:]\r\n",
     "[Properties:]\r\n\r\n[Properties:]\r\n"},
    {"BareLineFeeds", "Spooler;Spooler;;;;;;\n\n[Properties:]\n\n[EOF]\n",
     "Spooler;Spooler;;;;;;\r\n[Properties:]\r\n\r\n[EOF]\r\n"},
};

class LookinfileTest : public MonitoringFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookinfileTest, NormalisesTheFileAndIsIdempotent)
{
    Form1& f = start();
    writeFile("SRV-A", GetParam().before);
    f.lookinfile("SRV-A");
    EXPECT_EQ(readFile("SRV-A"), GetParam().after);
    // The normalised file is not written again: its modification time stays.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile file(filePath("SRV-A"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    f.lookinfile("SRV-A");
    EXPECT_EQ(readFile("SRV-A"), GetParam().after) << "a second run changed the file";
    EXPECT_EQ(QFileInfo(filePath("SRV-A")).lastModified(), old) << "a second run wrote the file";
}

INSTANTIATE_TEST_SUITE_P(Files, LookinfileTest, ::testing::ValuesIn(LookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The look at the bytes that spares an unchanged file the cutting of its lines says what the normalisation
// of its lines would say.
TEST(ServerFileNormalised, TellsTheBytesTheNormalisationWritesFromAnyOther)
{
    // Mixes normalised contents with near misses: no final line break, a lone carriage return or
    // line feed, a blank behind the marker, unfinished text after [EOF].
    std::vector<QByteArray> contents{"",
                                     "\r\n",
                                     "[Properties:]\r\n",
                                     "[Properties:]",
                                     "[Properties:]\r\n\r\n[EOF]\r\n",
                                     "a;\r\n[Properties:]\r\n\r\n",
                                     "a;\r\n\r\n[Properties:]\r\n",
                                     "a;\n[Properties:]\r\n",
                                     "a;\r\r\n[Properties:]\r\n",
                                     "a;\r\n[Properties:]\r\nx\ry\r\n",
                                     "a;\r\n[Properties:] \r\n",
                                     "a;\r\n[Properties:]\r\n\r\n[EOF]\r\ntail",
                                     "caf\xe9;\x81\x8d;;;;;;\r\n" + Template,
                                     // Lines longer than the sixteen bytes looked at together.
                                     QByteArray(40, 'x') + ";\r\n" + Template,
                                     QByteArray(20, 'x') + "\n" + QByteArray(20, 'y') + ";\r\n" + Template,
                                     QByteArray(17, 'x') + "\r" + QByteArray(20, 'y') + ";\r\n" + Template,
                                     QByteArray(31, 'x') + ";\r\n\r\n" + Template,
                                     Template + QByteArray(33, 'z'),
                                     Template + QByteArray(33, 'z') + "\r"};
    for (const LookCase& c : LookCases) {
        contents.push_back(c.before);
        contents.push_back(c.after);
    }
    for (const QByteArray& content : contents) {
        // The expected answer comes from the long way round: cut into lines, normalise, join and
        // compare with the input. A content can thus be added above without working out by hand
        // whether it is normalised.
        const bool unchanged = TextFiles::bytesOf(ServerFile::normalised(TextFiles::linesOf(content))) == content;
        EXPECT_EQ(ServerFile::isNormalised(content), unchanged) << content.toStdString();
    }
}

TEST_F(LookinfileTest, MissingFileStaysMissingAndStartUpNormalisesEveryServer)
{
    // SRV-B is listed without a file and SRV-C is not listed at all: the look at a file must
    // create neither.
    writeFile("Computers", "SRV-A\r\nSRV-B\r\n");
    writeFile("SRV-A", "\r\nSpooler;Spooler;Alert;;;;;\r\n");
    Form1& f = start();
    EXPECT_EQ(readFile("SRV-A"), "Spooler;Spooler;Alert;;;;;\r\n" + Template);
    EXPECT_FALSE(fileExists("SRV-B"));
    f.lookinfile("SRV-C");
    EXPECT_FALSE(fileExists("SRV-C"));
}

struct RecordCase {
    const char* name;
    const char* line;
    ServiceRecord expected;
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

// Two names and five action slots: what follows the seventh semicolon is dropped, slots not given
// stay empty and blanks are part of the value, as in "Play Sound: ".
const RecordCase RecordCases[] = {
    {"OneAction", "Spooler;Spooler;Alert;;;;;", {"Spooler", "Spooler", {"Alert", "", "", "", ""}}},
    {"EmptySoundPath", "Fax;Fax;Play Sound: ;;;;;", {"Fax", "Fax", {"Play Sound: ", "", "", "", ""}}},
    {"FiveActions",
     "Web;W3SVC;Alert;Restart Service;Send Email to: ops;Net Message Send to: op;Start program: x;",
     {"Web",
      "W3SVC",
      {"Alert", "Restart Service", "Send Email to: ops", "Net Message Send to: op", "Start program: x"}}},
    {"TextAfterSeventhIgnored", "Dfs;Dfs;Alert;;;;;tail;more", {"Dfs", "Dfs", {"Alert", "", "", "", ""}}},
    {"FewerFieldsLeftEmpty", "Dfs;Dfs;Alert;", {"Dfs", "Dfs", {"Alert", "", "", "", ""}}},
    {"BlanksKept", " Spooler ; Spooler ;;;;;;", {" Spooler ", " Spooler ", {"", "", "", "", ""}}},
};

class RecordParseTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordParseTest, CutsTheSevenFields)
{
    EXPECT_EQ(ServiceRecord::parse(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, RecordParseTest, ::testing::ValuesIn(RecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServerFileRecords, OnlyLinesEndingInSemicolonBeforeTheMarker)
{
    // A semicolon at the end makes a record, however short: "Dfs;Dfs;" counts, "a note" does not.
    const QStringList file{"Spooler;Spooler;Alert;Net Message Send to: op;;;;",
                           "a note",
                           "Dfs;Dfs;",
                           "",
                           "[Properties:]",
                           "Fax;Fax;Alert;;;;;"};
    const std::vector<ServiceRecord> records = ServerFile::records(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].keyName, "Spooler");
    // A short record never takes a field from the record before it.
    EXPECT_EQ(records[1], (ServiceRecord{"Dfs", "Dfs", {"", "", "", "", ""}}));
}

// The record fields in line order, each with whether it is null.
std::vector<std::pair<QString, bool>> fieldsOf(const ServiceRecord& r)
{
    // QString compares null and empty as equal, so the null state travels as a separate flag;
    // without it the two readers could differ unseen.
    std::vector<std::pair<QString, bool>> out{{r.displayName, r.displayName.isNull()}, {r.keyName, r.keyName.isNull()}};
    for (const QString& slot : r.actions)
        out.emplace_back(slot, slot.isNull());
    return out;
}

TEST_F(LookinfileTest, RecordsReadFromTheBytesAreThoseOfTheLines)
{
    std::vector<QByteArray> files;
    for (const LookCase& c : LookCases)
        files.push_back(c.before);
    // Long and short records alternate, so an action left over from the record before would turn
    // up in the short one.
    files.push_back("Dfs;Dfs;Alert;;;;;\r\nFax;Fax;\r\nWeb;Web;Alert;;;;;\r\nMsg;Msg;;;;;;\r\nOld;Old;Alert;\r\n");
    // Bytes above 0x7F, lone carriage returns as line breaks and a last line without one.
    files.push_back("S\x80rv;\x9f\xe9\x81;Play Sound: C:\\\x8a.wav;;;;;\rT;T;Alert;;;;;\rU;U;;;;;;");
    // Near misses of the marker, with a blank before or after it, and a reversed pair of line feed
    // and carriage return ahead of the real one.
    files.push_back(" [Properties:]\r\nA;A;;;;;;\r\n[Properties:] \r\nB;B;;;;;;\n\r[Properties:]\r\nC;C;;;;;;\r\n");
    files.push_back("A;A;Alert;Alert;Alert;Alert;Alert;\r\nA;A;Alert;Alert;Alert;Alert;Alert;\r\n;;;;;;;\r\n;\r\n");
    for (const QByteArray& bytes : files) {
        writeFile("SRV-R", bytes);
        // One route goes through the file and its lines, the other straight from the bytes; equal
        // sizes are asserted first because the loop indexes both.
        const std::vector<ServiceRecord> fromLines = ServerFile::records(TextFiles::readAllLines(filePath("SRV-R")));
        const std::vector<ServiceRecord> fromBytes = ServerFile::records(bytes);
        ASSERT_EQ(fromBytes.size(), fromLines.size()) << bytes.toStdString();
        for (std::size_t i = 0; i < fromBytes.size(); ++i)
            EXPECT_EQ(fieldsOf(fromBytes[i]), fieldsOf(fromLines[i])) << bytes.toStdString() << " record " << i;
    }
}

TEST(ServerFileRecords, ActionColumnKeepsTheSeparatorsOfEmptySlots)
{
    // Three blanks separate the five slots, empty or not: Alert is followed by 4 * 3 = 12 blanks,
    // and the empty slot before the mail action makes its gap 6.
    EXPECT_EQ(ServiceRecord::parse("S;S;Alert;;;;;").actionColumn(), "Alert            ");
    EXPECT_EQ(ServiceRecord::parse("S;S;Alert;;Send Email to: ops;;;").actionColumn(),
              "Alert      Send Email to: ops      ");
}

} // namespace
} // namespace wl::testing
