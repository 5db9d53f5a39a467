#include "FileFixture.h"

#include "common/DataFolder.h"
#include "common/ServerFilePath.h"

#include <QDir>

using namespace wl;
using wl::test::FileFixture;

namespace {

class DataFolderTest : public FileFixture {};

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
                      NameCase{"AutoExport", "AUTOEXPORT.TXT"}, NameCase{"SimulatedNetwork", "simulatednetwork.json"}),
    [](const auto& info) { return std::string(info.param.test); });

TEST_F(DataFolderTest, AcceptsOrdinaryServerNames)
{
    for (const char* name : {"SERVER01", "srv-02.example.local", "...x", "A B", "Settings2", "Computer"})
        EXPECT_TRUE(serverFilePath(name).has_value()) << name;
}

} // namespace
