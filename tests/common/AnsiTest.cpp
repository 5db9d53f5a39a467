// The program's ANSI code page, Windows-1252: every byte reads back unchanged, "€" and the other letters of
// 0x80..0x9F have their bytes, and a character it cannot hold is written as "?".

#include "FileFixture.h"

#include "common/Ansi.h"
#include "common/TextFiles.h"

using namespace wl;
using wl::test::FileFixture;

namespace {

// The 256 characters show that no byte is dropped or joined with its neighbour, including zero and
// the bytes that Windows-1252 leaves unused. The std::string form must not stop at the zero byte,
// which comes first here.
TEST(AnsiTest, EveryByteReadsBackUnchanged)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = fromAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toAnsi(text), all);
    EXPECT_EQ(fromAnsi(all.toStdString()), text);
}

struct CharacterCase {
    const char* name;
    QString text;
    QByteArray bytes;
};

class AnsiCharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(AnsiCharacterTest, WrittenAsItsByte)
{
    EXPECT_EQ(toAnsi(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiCharacterTest,
    ::testing::Values(CharacterCase{"Euro", QString::fromUtf8("€"), "\x80"},
                      CharacterCase{"TypographicQuotes", QString::fromUtf8("„“”‘’"), "\x84\x93\x94\x91\x92"},
                      CharacterCase{"HighLetters", QString::fromUtf8("ŠšŒœŽžŸƒ"), "\x8A\x9A\x8C\x9C\x8E\x9E\x9F\x83"},
                      CharacterCase{"Latin1Letters", QString::fromUtf8("Überwachung prüfung sirène"),
                                    "\xDC"
                                    "berwachung pr\xFC"
                                    "fung sir\xE8"
                                    "ne"},
                      CharacterCase{"UnusedBytesStandForThemselves", QString(QChar(0x81)) + QChar(0x9D), "\x81\x9D"},
                      // The C1 controls that the code page puts letters in place of have no byte.
                      CharacterCase{"ControlReplacedByALetter", QString(QChar(0x80)) + QChar(0x9C), "??"},
                      CharacterCase{"Cyrillic", QString::fromUtf8("Сервер-1"), "??????" "-1"},
                      CharacterCase{"OneQuestionMarkForACharacterOutsideTheBasicPlane", QString::fromUtf8("a🛡b"),
                                    "a?b"},
                      CharacterCase{"LoneSurrogate", QString(QChar(0xD800)) + u'x', "?x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks reading against fixed letters, which the round trip cannot do: a wrong table used in both
// directions would still give every byte back.
TEST(AnsiTest, BytesOfTheHighRangeReadAsTheirLetters)
{
    EXPECT_EQ(fromAnsi(QByteArray("\x80 \x8A \x9F \xFC")), QString::fromUtf8("€ Š Ÿ ü"));
}

class AnsiFileTest : public FileFixture {};

TEST_F(AnsiFileTest, FilesHoldTheAnsiBytesOfTheirTexts)
{
    const QString line = QString::fromUtf8("Kosten: 5 € – prüfen");
    ASSERT_TRUE(TextFiles::rewrite(file("f"), {line}).ok());
    // The raw bytes are compared before the text is read back: the euro sign is 80, the dash 96
    // and the u umlaut FC, each a single byte, and the line ends with CR LF.
    EXPECT_EQ(take("f"), QByteArray("Kosten: 5 \x80 \x96 pr\xFC"
                                    "fen\r\n"));
    EXPECT_EQ(TextFiles::readAllLines(file("f")), QStringList{line});
    // The rewritten file already ends with a line end, so the appended text becomes a second line
    // and does not run on from the first.
    ASSERT_TRUE(TextFiles::appendLine(file("f"), QString::fromUtf8("€")).ok());
    EXPECT_EQ(TextFiles::readAllLines(file("f")), (QStringList{line, QString::fromUtf8("€")}));
}

} // namespace
