// SimulatedNetwork.json: its fixed layout, the round trip, the defaults and the errors with their lines.

#include "platform/sim/NetworkFile.h"
#include "SimTestNetworks.h"
#include "platform/DesktopPlatform.h"
#include "platform/sim/DemoNetwork.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wl::test {
namespace {

using namespace win32;
using platform::NetworkDescription;

// GoogleTest builds a new fixture for each test, so every test starts with an empty temporary
// folder, which is deleted along with the fixture. No network file exists until a test writes one.
class NetworkFileTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(platform::NETWORK_FILE_NAME); }

    void writeText(const QByteArray& text)
    {
        // The file is closed when f goes out of scope, which flushes the text before loadText()
        // reads it back.
        QFile f(path());
        // On failure this leaves writeText() only; loadText() would still go on to load.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    platform::NetworkLoadResult loadText(const QByteArray& text)
    {
        writeText(text);
        return platform::loadNetworkFile(path());
    }

    QTemporaryDir m_dir;
};

// Compares the whole text, so field order, indentation, and the final newline are all fixed.
// Changing the writer's layout means changing this test.
TEST_F(NetworkFileTest, LayoutIsExactlyTheDocumentedOne)
{
    NetworkDescription n;
    n.localComputer = "WARDSTATION";
    platform::ServiceDescription s;
    s.name = "Spooler";
    s.displayName = "Print Spooler";
    s.state = SERVICE_RUNNING;
    s.startType = SERVICE_AUTO_START;
    s.account = "LocalSystem";
    s.path = "C:\\WINNT\\system32\\spoolsv.exe";
    s.dependsOn = {"RPCSS"};
    n.computers.push_back(computer("SRV-FILE01", "10.20.0.11", {s}));
    n.messengerNames = {"OPERATOR"};
    n.mapiProfiles = {"Operations"};
    // In this raw string the doubled backslashes are JSON's own escapes: the file holds two for
    // each one in the path. Lists of texts stay on one line, while lists of objects are spread
    // out, and fields are written even when they hold a default such as 0 seconds.
    EXPECT_EQ(platform::networkFileText(n).toStdString(), R"({
  "localComputer": "WARDSTATION",
  "computers": [
    {
      "name": "SRV-FILE01",
      "address": "10.20.0.11",
      "reachable": true,
      "manager": true,
      "requiresSession": false,
      "services": [
        {
          "name": "Spooler",
          "displayName": "Print Spooler",
          "state": "running",
          "startType": "automatic",
          "account": "LocalSystem",
          "path": "C:\\WINNT\\system32\\spoolsv.exe",
          "dependsOn": ["RPCSS"],
          "stopsAfterSeconds": 0
        }
      ]
    }
  ],
  "messengerNames": ["OPERATOR"],
  "mapiProfiles": ["Operations"]
}
)");
}

TEST_F(NetworkFileTest, EmptyListsAreWrittenOnOneLine)
{
    NetworkDescription n;
    EXPECT_EQ(platform::networkFileText(n).toStdString(), "{\n  \"localComputer\": \"\",\n  \"computers\": [],\n"
                                                          "  \"messengerNames\": [],\n  \"mapiProfiles\": []\n}\n");
    n.computers.push_back(computer("NAS", ""));
    // The search text includes the indentation and the closing brace, so it also shows that
    // "services" is the last field of a computer.
    EXPECT_NE(platform::networkFileText(n).indexOf("      \"services\": []\n    }\n"), -1);
}

TEST_F(NetworkFileTest, DemoNetworkRoundTrips)
{
    const NetworkDescription demo = platform::demoNetwork("WS-042");
    QString error;
    // Both steps are asserted because the comparison below dereferences the loaded network.
    ASSERT_TRUE(platform::writeNetworkFile(path(), demo, &error)) << error.toStdString();
    const auto loaded = platform::loadNetworkFile(path());
    ASSERT_TRUE(loaded.network) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(*loaded.network, demo);
    // Writing the loaded network again must give the same text, so repeated loading and saving
    // does not alter the file.
    EXPECT_EQ(platform::networkFileText(*loaded.network), platform::networkFileText(demo));
}

// Covers characters JSON has to escape, namely quotes, backslashes and control characters,
// together with less common states and start types.
TEST_F(NetworkFileTest, AwkwardTextsRoundTrip)
{
    NetworkDescription n;
    n.localComputer = "W\xC4RD \x80"; // ANSI: "WÄRD €"
    platform::ServiceDescription s = service("Odd");
    s.displayName = "Quote \" backslash \\ tab \t newline \n bell \x07 end";
    s.path = "\"C:\\Program Files\\Odd\\odd.exe\" -k";
    s.state = SERVICE_PAUSE_PENDING;
    s.startType = SERVICE_BOOT_START;
    // Larger than a signed 32-bit number can hold (2,147,483,647) but within the unsigned range
    // (4,294,967,295), so reading it through an int would show up here.
    s.stopsAfterSeconds = 4'000'000'000u;
    n.computers.push_back(computer("SRV", "1.2.3.4", {s}));
    ASSERT_TRUE(platform::writeNetworkFile(path(), n));
    const auto loaded = platform::loadNetworkFile(path());
    ASSERT_TRUE(loaded.network) << loaded.error.toStdString();
    EXPECT_EQ(*loaded.network, n);
}

TEST_F(NetworkFileTest, TextsAreUtf8InTheFileAndAnsiInTheNetwork)
{
    // The raw string holds UTF-8, and the loader converts each text to ANSI, where one byte stands
    // for one character.
    const auto loaded = loadText(R"({"localComputer": "PRÜFSTAND",
      "computers": [{"name": "SÜD", "services": [{"name": "Wächter", "displayName": "Überwachung €",
                     "account": "Сервер\\Администратор", "path": "C:\\Programme\\Wächter 🛡.exe",
                     "dependsOn": ["Zoë"]}]}],
      "messengerNames": ["Zoë"], "mapiProfiles": ["Büro"]})");
    ASSERT_TRUE(loaded.network) << loaded.error.toStdString();
    const NetworkDescription& n = *loaded.network;
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the F
    // of FSTAND would be read as part of \xDC. The D, c and b further down need the same split.
    EXPECT_EQ(n.localComputer, "PR\xDC"
                               "FSTAND");
    ASSERT_EQ(n.computers.size(), 1u);
    EXPECT_EQ(n.computers[0].name, "S\xDC"
                                   "D");
    const platform::ServiceDescription& s = n.computers[0].services.at(0);
    EXPECT_EQ(s.name, "W\xE4"
                      "chter");
    // In Windows-1252 the euro sign is the single byte 0x80.
    EXPECT_EQ(s.displayName, "\xDC"
                             "berwachung \x80");
    // A character ANSI cannot hold becomes "?", one for each, as the ANSI calls of Windows give it.
    EXPECT_EQ(s.account, "??????\\?????????????");
    // The shield lies outside the 16-bit range and takes two units in a QString, yet it must
    // become one question mark, not two.
    EXPECT_EQ(s.path, "C:\\Programme\\W\xE4"
                      "chter ?.exe");
    EXPECT_EQ(s.dependsOn, std::vector<std::string>{"Zo\xEB"});
    EXPECT_EQ(n.messengerNames, std::vector<std::string>{"Zo\xEB"});
    EXPECT_EQ(n.mapiProfiles, std::vector<std::string>{"B\xFC"
                                                       "ro"});

    // Written back as UTF-8.
    const QByteArray text = platform::networkFileText(n);
    EXPECT_NE(text.indexOf(QString::fromUtf8("\"displayName\": \"Überwachung €\"").toUtf8()), -1) << text.toStdString();
    // Decoding replaces invalid bytes with a substitute character, so the text comes back
    // unchanged only if it was valid UTF-8 throughout. A leftover ANSI byte would fail here.
    EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text) << "valid UTF-8";
}

// The two names differ only in the case of their last letter and so count as duplicates. The
// message quotes the second one in the file's own spelling, neither upper-cased nor as ANSI bytes.
TEST_F(NetworkFileTest, ErrorsNameTheTextsAsTheFileHoldsThem)
{
    const auto loaded = loadText(R"({"computers": [{"name": "SÜD"}, {"name": "SÜd"}]})");
    EXPECT_FALSE(loaded.network);
    EXPECT_TRUE(loaded.error.endsWith(QString::fromUtf8("duplicate computer name \"SÜd\"")))
        << loaded.error.toStdString();
}

TEST_F(NetworkFileTest, ShortWriteLeavesNoFileAndIsReported)
{
    if (!HasFileSizeLimit)
        GTEST_SKIP() << "no limit on the size of written files here";
    const NetworkDescription demo = platform::demoNetwork("WS-042");
    // The demo text has to be larger than the limit set below; otherwise the write would succeed
    // and the test would show nothing.
    ASSERT_GT(platform::networkFileText(demo).size(), 8192);
    QString error;
    {
        // The limit applies until the end of this block, so it is lifted before the results are
        // checked.
        const FileSizeLimit limit(8192);
        EXPECT_FALSE(platform::writeNetworkFile(path(), demo, &error));
    }
    // Only the beginning is compared, up to the bracket; the reason that follows comes from the
    // system and can vary.
    EXPECT_TRUE(error.startsWith("SimulatedNetwork.json: cannot be written (")) << error.toStdString();
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "neither a truncated file nor its temporary";
}

// Starts the desktop platform in an empty folder, where it tries to write the demo network. A
// failed write must not stop it: the error is kept for the caller and mentions that the demo
// network is in use.
TEST(DesktopPlatformTest, NetworkFileThatCannotBeWrittenIsReportedAndTheDemoRuns)
{
    if (!HasFileSizeLimit)
        GTEST_SKIP() << "no limit on the size of written files here";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    {
        const FileSizeLimit limit(8192);
        const platform::DesktopPlatform desktop(dir.path());
        // The error is copied out because desktop is destroyed at the end of the block, before the
        // next platform is created.
        error = desktop.networkFileError();
    }
    EXPECT_TRUE(error.startsWith("SimulatedNetwork.json: cannot be written (")) << error.toStdString();
    EXPECT_TRUE(error.contains("demo network")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(platform::NETWORK_FILE_NAME)));

    // With room again the next start writes the whole file, and the start after it reads it.
    const platform::DesktopPlatform first(dir.path());
    EXPECT_TRUE(first.networkFileError().isEmpty()) << first.networkFileError().toStdString();
    EXPECT_TRUE(platform::loadNetworkFile(dir.filePath(platform::NETWORK_FILE_NAME)).network);
}

TEST_F(NetworkFileTest, OmittedFieldsTakeTheirDefaults)
{
    const auto loaded = loadText(R"({"computers": [{"name": "SRV", "services": [{"name": "Svc"}]}, {"name": "B"}]})");
    ASSERT_TRUE(loaded.network) << loaded.error.toStdString();
    // The expected network is built from the structs' own defaults, so the loader must agree with
    // them; the checks at the end then pin the values themselves.
    NetworkDescription expected;
    platform::ServiceDescription s;
    s.name = "Svc";
    // The one default taken from another field: without a display name, a service shows its name.
    s.displayName = "Svc";
    expected.computers.push_back(computer("SRV", "", {s}));
    expected.computers.push_back(computer("B", ""));
    EXPECT_EQ(*loaded.network, expected);
    const platform::ComputerDescription& c = loaded.network->computers[0];
    EXPECT_TRUE(c.reachable);
    EXPECT_TRUE(c.manager);
    EXPECT_FALSE(c.requiresSession);
    EXPECT_EQ(c.services[0].state, SERVICE_RUNNING);
    EXPECT_EQ(c.services[0].startType, SERVICE_DEMAND_START);
}

TEST_F(NetworkFileTest, ByteOrderMarkAndUnknownFieldsAreAccepted)
{
    // The first three bytes are the UTF-8 byte order mark. The unknown field holds a list with an
    // object inside, so the loader has to skip nested values as a whole.
    const auto loaded = loadText("\xEF\xBB\xBF{\"localComputer\": \"WS\", \"comment\": [1, {\"x\": 2}]}");
    ASSERT_TRUE(loaded.network) << loaded.error.toStdString();
    EXPECT_EQ(loaded.network->localComputer, "WS");
}

// A file text and the complete message it must produce, line number included. The first field
// labels the case in the test's name.
struct BadFileCase {
    const char* name;
    const char* text;
    const char* error;
};

// NetworkFileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadFileTest : public NetworkFileTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, ErrorNamesFileLineAndFault)
{
    const auto loaded = loadText(GetParam().text);
    EXPECT_FALSE(loaded.network);
    EXPECT_EQ(loaded.error.toStdString(), GetParam().error);
}

constexpr const char* computerHead = "{\n  \"computers\": [\n    {\n      \"name\": \"SRV\",\n";

INSTANTIATE_TEST_SUITE_P(
    Semantic, BadFileTest,
    testing::Values(
        BadFileCase{"UnknownState",
                    "{\n"
                    "  \"computers\": [\n"
                    "    {\n"
                    "      \"name\": \"SRV\",\n"
                    "      \"services\": [\n"
                    "        {\"name\": \"A\"},\n"
                    "        {\n"
                    "          \"name\": \"B\",\n"
                    "          \"state\": \"runing\"\n"
                    "        }\n"
                    "      ]\n"
                    "    }\n"
                    "  ]\n"
                    "}\n",
                    "SimulatedNetwork.json, line 9: unknown state \"runing\""},
        BadFileCase{
            "UnknownStartType",
            "{\"computers\": [{\"name\": \"SRV\",\n \"services\": [{\"name\": \"A\",\n \"startType\": \"auto\"}]}]}",
            "SimulatedNetwork.json, line 3: unknown start type \"auto\""},
        BadFileCase{"StateInOtherCase",
                    "{\"computers\": [{\"name\": \"SRV\", \"services\": [{\"name\": \"A\", \"state\": \"Running\"}]}]}",
                    "SimulatedNetwork.json, line 1: unknown state \"Running\""},
        BadFileCase{
            "ComputerWithoutName",
            "{\n  \"computers\": [\n    {\"name\": \"A\"},\n\n    {\n      \"address\": \"1.2.3.4\"\n    }\n  ]\n}",
            "SimulatedNetwork.json, line 5: computer without \"name\""},
        BadFileCase{"ServiceWithoutName",
                    "{\"computers\": [{\"name\": \"SRV\", \"services\": [\n{\"state\": \"running\"}]}]}",
                    "SimulatedNetwork.json, line 2: service without \"name\""},
        BadFileCase{"EmptyName", "{\"computers\": [{\"name\": \"\"}]}",
                    "SimulatedNetwork.json, line 1: \"name\" must not be empty"},
        BadFileCase{"DuplicateComputerInOtherCase", "{\"computers\": [\n{\"name\": \"SRV\"},\n{\"name\": \"srv\"}\n]}",
                    "SimulatedNetwork.json, line 3: duplicate computer name \"srv\""},
        BadFileCase{"DuplicateService",
                    "{\"computers\": [{\"name\": \"SRV\", \"services\": [\n{\"name\": \"A\"},\n{\"name\": \"a\"}]}]}",
                    "SimulatedNetwork.json, line 3: duplicate service name \"a\""},
        BadFileCase{"FlagNotBoolean", "{\"computers\": [{\"name\": \"SRV\",\n\"reachable\": \"yes\"}]}",
                    "SimulatedNetwork.json, line 2: \"reachable\" must be true or false"},
        BadFileCase{"NameNotText", "{\"computers\": [{\"name\": 7}]}",
                    "SimulatedNetwork.json, line 1: \"name\" must be a text"},
        BadFileCase{"BadAddress", "{\"computers\": [{\"name\": \"SRV\",\n\"address\": \"10.0.0\"}]}",
                    "SimulatedNetwork.json, line 2: invalid address \"10.0.0\""},
        BadFileCase{
            "NegativeSeconds",
            "{\"computers\": [{\"name\": \"S\", \"services\": [{\"name\": \"A\",\n\"stopsAfterSeconds\": -1}]}]}",
            "SimulatedNetwork.json, line 2: \"stopsAfterSeconds\" must be a whole number of seconds, 0 or more"},
        BadFileCase{
            "FractionalSeconds",
            "{\"computers\": [{\"name\": \"S\", \"services\": [{\"name\": \"A\", \"stopsAfterSeconds\": 1.5}]}]}",
            "SimulatedNetwork.json, line 1: \"stopsAfterSeconds\" must be a whole number of seconds, 0 or more"},
        BadFileCase{
            "DependencyNotText",
            "{\"computers\": [{\"name\": \"S\", \"services\": [{\"name\": \"A\", \"dependsOn\": [\"B\",\n 3]}]}]}",
            "SimulatedNetwork.json, line 2: \"dependsOn\" must be a list of texts"},
        BadFileCase{"ComputersNotList", "{\n\"computers\": {}}",
                    "SimulatedNetwork.json, line 2: \"computers\" must be a list"},
        BadFileCase{"ServicesNotList", "{\"computers\": [{\"name\": \"S\",\n\"services\": \"none\"}]}",
                    "SimulatedNetwork.json, line 2: \"services\" must be a list"},
        BadFileCase{"ComputerNotObject", "{\"computers\": [\n\"SRV\"]}",
                    "SimulatedNetwork.json, line 2: a computer must be an object"},
        BadFileCase{"NamesNotList", "{\"mapiProfiles\": \"Operations\"}",
                    "SimulatedNetwork.json, line 1: \"mapiProfiles\" must be a list of texts"},
        BadFileCase{"RootIsList", "[\n]", "SimulatedNetwork.json, line 1: the network must be a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Like BadFileCase, but with only the line number expected, since the wording of a syntax error is
// left open.
struct SyntaxCase {
    const char* name;
    const char* text;
    int line;
};

class SyntaxErrorTest : public NetworkFileTest, public testing::WithParamInterface<SyntaxCase> {};

TEST_P(SyntaxErrorTest, ErrorNamesFileAndLine)
{
    const auto loaded = loadText(GetParam().text);
    EXPECT_FALSE(loaded.network);
    // Everything up to the colon and space is fixed; what comes after is the parser's description.
    const std::string prefix = "SimulatedNetwork.json, line " + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(loaded.error.toStdString().substr(0, prefix.size()), prefix) << loaded.error.toStdString();
    // Some description must follow the prefix. The cast is there because Qt's sizes are signed and
    // std::string's are not.
    EXPECT_GT(loaded.error.size(), static_cast<qsizetype>(prefix.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, SyntaxErrorTest,
    testing::Values(SyntaxCase{"MissingComma", "{\n  \"localComputer\": \"WS\"\n  \"computers\": []\n}", 3},
                    SyntaxCase{"TrailingComma", "{\n  \"computers\": [\n    {\"name\": \"A\"},\n  ]\n}", 4},
                    SyntaxCase{"UnclosedObject", "{\n  \"computers\": [\n", 3},
                    SyntaxCase{"BareWord", "{\n\n\n  \"reachable\": yes\n}", 4}, SyntaxCase{"EmptyFile", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkFileTest, MissingFileIsNamed)
{
    // Nothing has been written in this test, so the folder is still empty.
    const auto loaded = platform::loadNetworkFile(path());
    EXPECT_FALSE(loaded.network);
    EXPECT_TRUE(loaded.error.startsWith("SimulatedNetwork.json: cannot be read")) << loaded.error.toStdString();
}

TEST_F(NetworkFileTest, UnwritableFolderReportsTheFile)
{
    QString error;
    // The subfolder "missing" does not exist and is not created by the writer. The message names
    // the file without its folder.
    EXPECT_FALSE(platform::writeNetworkFile(m_dir.filePath("missing/SimulatedNetwork.json"), {}, &error));
    EXPECT_TRUE(error.startsWith("SimulatedNetwork.json: cannot be written")) << error.toStdString();
}

TEST(NetworkFileWordsTest, StateAndStartTypeWordsMapBothWays)
{
    // The loops rely on the state codes running without a gap from stopped to paused, and the
    // start types from boot to disabled; each code must survive the trip through its word.
    for (std::uint32_t code = SERVICE_STOPPED; code <= SERVICE_PAUSED; ++code)
        EXPECT_EQ(platform::stateFromWord(platform::stateWord(code)), code);
    for (std::uint32_t code = SERVICE_BOOT_START; code <= SERVICE_DISABLED; ++code)
        EXPECT_EQ(platform::startTypeFromWord(platform::startTypeWord(code)), code);
    // The round trip would also hold if two words were swapped, so one word of each kind is
    // checked against its number.
    EXPECT_EQ(platform::stateWord(4), "running");
    EXPECT_EQ(platform::startTypeWord(2), "automatic");
    EXPECT_FALSE(platform::stateFromWord(""));
}

} // namespace
} // namespace wl::test
