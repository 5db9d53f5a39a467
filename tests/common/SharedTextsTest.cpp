/*
 * Checks the small conversions between values and texts: the number at the start of a text, a
 * number field that remembers its text, and the words for state codes and actions. The tests touch
 * no files and keep no state between them, so each stands alone and can run in any order.
 */
#include "common/ActionText.h"
#include "common/NumberText.h"
#include "common/StateText.h"
#include "common/Val.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace wl;

namespace {

struct ValCase {
    const char* name;
    QString text;
    double value;
};

class ValTest : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTest, TakesTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(val(GetParam().text), GetParam().value);
}

// Blanks are skipped even inside a number, so "1 2 3" gives 123 and "- 4" gives -4, but a carriage
// return ends it. An exponent may be written with E or D and counts only with digits after it:
// "2d1" is 20, "3e" is 3. Only a point separates decimals, so "1,5" gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, ValTest,
                         ::testing::Values(ValCase{"Empty", "", 0}, ValCase{"Letters", "abc", 0},
                                           ValCase{"Digits", "30", 30}, ValCase{"LeadingBlanks", "  \t45", 45},
                                           ValCase{"TrailingText", "12abc", 12}, ValCase{"Negative", "-120", -120},
                                           ValCase{"Plus", "+7", 7}, ValCase{"SignOnly", "-", 0},
                                           ValCase{"TwoSigns", "--5", 0}, ValCase{"Decimal", "2.5x", 2.5},
                                           ValCase{"BareDecimal", ".5", 0.5}, ValCase{"SecondPoint", "1.2.3", 1.2},
                                           ValCase{"EmbeddedBlanks", "1 2 3", 123},
                                           ValCase{"BlankAfterSign", "- 4", -4}, ValCase{"Exponent", "1.5E2", 150},
                                           ValCase{"DExponent", "2d1", 20}, ValCase{"NegativeExponent", "5e-1", 0.5},
                                           ValCase{"BareExponent", "3e", 3}, ValCase{"Comma", "1,5", 1},
                                           ValCase{"CarriageReturn", "9\r1", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValOverflowTest, HugeNumberIsInfinite)
{
    // The exponent is beyond the range of a double, and the result is infinity, not an error or 0.
    EXPECT_TRUE(std::isinf(val("1e999")));
}

TEST(NumberTextTest, HoldsTextReadOrNumberSet)
{
    NumberText n;
    EXPECT_TRUE(n.isEmpty());
    EXPECT_EQ(n.text(), "");
    EXPECT_EQ(n.value(), 0);

    // The text is kept exactly as read, while value() takes only its leading number.
    n.setText(" 1500 twips");
    EXPECT_FALSE(n.isEmpty());
    EXPECT_EQ(n.text(), " 1500 twips");
    EXPECT_EQ(n.value(), 1500);

    n.setNumber(-45);
    EXPECT_EQ(n.text(), "-45");
    EXPECT_EQ(n.value(), -45);
    // A zero that was set is not empty, though value() is 0 in both cases; only isEmpty() tells
    // them apart.
    n.setNumber(0);
    EXPECT_FALSE(n.isEmpty());
    EXPECT_EQ(n.text(), "0");

    n.setText("");
    EXPECT_TRUE(n.isEmpty());
}

TEST(StateTextTest, WordsForCodesOneToSeven)
{
    // The index is the code. The empty entries at 0 and 8 are the codes just outside the known
    // range.
    const char* words[] = {"",
                           "Stopped",
                           "Being Started",
                           "In process of being stopped",
                           "Running",
                           "In process of being Continued",
                           "In process of being Paused",
                           "Paused",
                           ""};
    for (std::uint32_t code = 0; code <= 8; ++code)
        EXPECT_EQ(StateText(code), words[code]) << code;
    // The largest code must also give an empty text and not reach past a table.
    EXPECT_EQ(StateText(0xFFFFFFFFu), "");
}

TEST(ActionTextTest, PrefixOneBlankAndArgument)
{
    // Kinds without an argument drop one that is passed; the others keep the blank after their
    // colon even when the argument is empty.
    EXPECT_EQ(ActionText(ActionKind::Alert), "Alert");
    EXPECT_EQ(ActionText(ActionKind::RestartService, "ignored"), "Restart Service");
    EXPECT_EQ(ActionText(ActionKind::PlaySound), "Play Sound: ");
    EXPECT_EQ(ActionText(ActionKind::PlaySound, "C:\\a b.wav"), "Play Sound: C:\\a b.wav");
    EXPECT_EQ(ActionText(ActionKind::SendEmail, "ops@example.com"), "Send Email to: ops@example.com");
    EXPECT_EQ(ActionText(ActionKind::NetSend, "ADMIN"), "Net Message Send to: ADMIN");
    EXPECT_EQ(ActionText(ActionKind::StartProgram, "notepad.exe"), "Start program: notepad.exe");
}

} // namespace
