/*
 * Checks the scripted message boxes: answers in order, nested boxes, the cancelling answer for
 * each style, and the failures for unexpected, wrong or missing boxes. An object with expectations
 * left fails on destruction, so each test uses up its own or catches that failure.
 */
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace wl::platform {
namespace {

TEST(ScriptedMessageBoxes, AnswersExpectedBoxesInOrderAndRecordsThem)
{
    ScriptedMessageBoxes boxes;
    int shownWhileOpen = 0;
    boxes.expect("Are you sure you want to delete the logfile ?", mb::OK);
    boxes.expectMatching([](const QString& p) { return p.startsWith("Open Service Manager failed."); },
                         "the manager error", mb::OK, [&] { ++shownWhileOpen; });
    // 33 is 32 + 1, OK and Cancel; the scripted OK wins over the style's Cancel.
    EXPECT_EQ(boxes.MsgBox("Are you sure you want to delete the logfile ?", 33, "Wardline"), mb::OK);
    EXPECT_EQ(shownWhileOpen, 0);
    EXPECT_EQ(boxes.MsgBox("Open Service Manager failed.   Error  5", 16, "Wardline"), mb::OK);
    EXPECT_EQ(shownWhileOpen, 1);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].style, 16);
    EXPECT_EQ(boxes.boxes()[1].title, "Wardline");
    EXPECT_EQ(boxes.pendingExpectations(), 0u);
}

TEST(ScriptedMessageBoxes, BoxShownWhileAnotherIsOpenIsRecordedInOrder)
{
    ScriptedMessageBoxes boxes;
    // The inner box opens from the outer one's hook, when the outer expectation is already off the
    // queue, so it matches the second. The outer box is recorded first, as it was shown first.
    boxes.expect("outer", mb::Yes, [&] { boxes.MsgBox("inner", 0, "Wardline"); });
    boxes.expect("inner", mb::OK);
    EXPECT_EQ(boxes.MsgBox("outer", mb::YesNo, "Wardline"), mb::Yes);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].answer, mb::Yes);
    EXPECT_EQ(boxes.boxes()[1].prompt, "inner");
}

struct UnexpectedCase {
    const char* name;
    int style;
    int answer;

    // Lets GoogleTest print the case's name instead of its raw bytes.
    friend void PrintTo(const UnexpectedCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptedMessageBoxesUnexpected : public testing::TestWithParam<UnexpectedCase> {};

TEST_P(ScriptedMessageBoxesUnexpected, FailsTheTestAndCancels)
{
    ScriptedMessageBoxes boxes;
    int answer = 0;
    // The answer is assigned inside the macro, because the box must still return one after it has
    // failed the test.
    EXPECT_NONFATAL_FAILURE(answer = boxes.MsgBox("Only one Instance allowed !         ", GetParam().style, "Wardline"),
                            "Unexpected message box: \"Only one Instance allowed !         \"");
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// Each style adds an icon value to the button set, so the cases also show that the icon does not
// affect the answer: 35 is 32 + 3, and 36 is 32 + 4.
INSTANTIATE_TEST_SUITE_P(
    Styles, ScriptedMessageBoxesUnexpected,
    testing::Values(UnexpectedCase{"OkOnly", 16, mb::OK}, UnexpectedCase{"OkCancel", 33, mb::Cancel},
                    UnexpectedCase{"YesNoCancel", 35, mb::Cancel}, UnexpectedCase{"YesNo", 36, mb::No}),
    [](const testing::TestParamInfo<UnexpectedCase>& info) { return std::string(info.param.name); });

TEST(ScriptedMessageBoxes, BoxOtherThanTheExpectedOneFailsAndKeepsTheExpectation)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("first", mb::OK);
    EXPECT_NONFATAL_FAILURE(boxes.MsgBox("second", 0, "Wardline"), "\"second\" shown where \"first\" was expected");
    EXPECT_EQ(boxes.pendingExpectations(), 1u);
    // Uses up the expectation that the wrong box left in place; otherwise the destructor would
    // fail this test.
    boxes.MsgBox("first", 0, "Wardline");
}

TEST(ScriptedMessageBoxes, ExpectationNeverMetFailsWhenTheScriptEnds)
{
    // The inner block ends the object's life inside the macro, where the destructor's failure is
    // caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxes boxes;
            boxes.expect("never shown", mb::OK);
        },
        "Expected message box never shown: \"never shown\"");
}

TEST(ScriptedMessageBoxes, AnswerAllRecordsWithoutFailing)
{
    ScriptedMessageBoxes boxes;
    boxes.answerAll();
    EXPECT_EQ(boxes.MsgBox("question", 36, "Wardline"), mb::No);
    boxes.answerAll(mb::Yes);
    boxes.expect("scripted", mb::No);
    // An expectation that matches goes before answer-all mode, so this gives No although the mode
    // says Yes.
    EXPECT_EQ(boxes.MsgBox("scripted", 36, "Wardline"), mb::No);
    // With the queue empty again the fixed answer applies, not the style's No.
    EXPECT_EQ(boxes.MsgBox("any", 36, "Wardline"), mb::Yes);
    EXPECT_EQ(boxes.boxes().size(), 3u);
}

} // namespace
} // namespace wl::platform
