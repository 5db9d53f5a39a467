/*
 * Tests what WriteFailure does with the result of a file write. A success leaves no trace, a
 * failure while attended opens one message box, and a failure while unattended adds a line to
 * Jobs.log or, when that file is absent, writes to standard error. The attended case never sets
 * the mode itself, so it needs the unattended flag to be off when it starts.
 */
#include "FileFixture.h"

#include "common/TextFiles.h"
#include "common/WriteFailure.h"

#include <QDir>

using namespace wl;
using wl::test::FileFixture;

namespace {

class WriteFailureTest : public FileFixture {};

const FileResult kDenied = FileResult::failure(fileerror::PermissionDenied);

TEST_F(WriteFailureTest, SuccessSaysNothing)
{
    EXPECT_TRUE(WriteFailure::check({}, file("Settings")));
    WriteFailure::setUnattended(true);
    // The log must exist beforehand: a missing one is not created, so a stray line would go to
    // standard error and escape the check below.
    put("Jobs.log", "");
    EXPECT_TRUE(WriteFailure::check({}, file("Settings")));
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_EQ(take("Jobs.log"), QByteArray());
}

TEST_F(WriteFailureTest, WhileAPersonCanAnswerTheStandardBox)
{
    put("Jobs.log", "");
    EXPECT_FALSE(WriteFailure::check(kDenied, file("Settings")));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].prompt, " Error  70  occured:   Permission denied");
    EXPECT_EQ(m_boxes.boxes[0].style, 16);
    EXPECT_EQ(m_boxes.boxes[0].title, "Wardline");
    EXPECT_EQ(take("Jobs.log"), QByteArray());
}

TEST_F(WriteFailureTest, UnattendedTheJobLogThenStandardError)
{
    WriteFailure::setUnattended(true);
    put("Jobs.log", "old\r\n");
    EXPECT_FALSE(WriteFailure::check(FileResult::failure(fileerror::DiskFull), file("Computerlist")));
    // The line goes after the old content and names the file without its folder.
    EXPECT_EQ(take("Jobs.log"), QByteArray("old\r\nComputerlist could not be written: Error  61  occured:   Disk full\r\n"));

    // No job log to take the line (and none is made for it): standard error.
    ASSERT_TRUE(QFile::remove(file("Jobs.log")));
    ::testing::internal::CaptureStderr();
    WriteFailure::report(kDenied, file("Settings"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Settings could not be written: Error  70  occured:   Permission denied"), std::string::npos);
    EXPECT_NE(err.find(QDir::toNativeSeparators(file("Settings")).toStdString()), std::string::npos)
        << "the path as the system writes it";
    EXPECT_FALSE(QFile::exists(file("Jobs.log")));
    EXPECT_TRUE(m_boxes.boxes.empty());
}

} // namespace
