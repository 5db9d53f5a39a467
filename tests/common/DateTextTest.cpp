// Dates and times in every locale Qt knows: each date-time text is ANSI (the job log holds it), reads back to
// its second, and no time carries the brackets or the separator of the zone it leaves out.

#include "common/DateText.h"
#include "common/Ansi.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace wl;

namespace {

std::int64_t localMs(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

class DateTextTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// What a time must not look like: an empty pair of brackets, a blank or a separator at either end, two blanks.
bool tidy(const QString& time)
{
    static const QRegularExpression untidy(QStringLiteral("[(\\[]\\s*[)\\]]|^[\\s,;]|[\\s,;]$|\\s\\s"));
    return !time.isEmpty() && !untidy.match(time).hasMatch();
}

TEST_F(DateTextTest, EveryLocaleWritesAnsiThatReadsBackAndTidyTimes)
{
    const std::int64_t moments[] = {localMs(1970, 1, 1, 0, 0, 0),     localMs(2000, 2, 29, 9, 5, 7),
                                    localMs(2026, 12, 18, 21, 5, 9),  localMs(2026, 6, 30, 12, 0, 0),
                                    localMs(2026, 3, 29, 2, 30, 0),   localMs(2026, 11, 1, 11, 59, 59),
                                    localMs(9999, 12, 31, 23, 59, 59)};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 500);
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (const std::int64_t ms : moments) {
            const QString text = DateText::dateTime(ms);
            EXPECT_EQ(text, DateText::date(ms) + u' ' + DateText::time(ms));
            EXPECT_EQ(fromAnsi(toAnsi(text)), text) << locale.name().toStdString() << ": " << text.toStdString();
            EXPECT_EQ(DateText::ansiDateTime(ms), toAnsi(text)) << locale.name().toStdString();
            EXPECT_EQ(DateText::parseDateTime(text), ms) << locale.name().toStdString() << ": " << text.toStdString();
            EXPECT_TRUE(tidy(DateText::time(ms)))
                << locale.name().toStdString() << ": " << DateText::time(ms).toStdString();
        }
    }
}

struct LocaleCase {
    const char* locale;
    const char* dateTime; // of 2026-12-18 21:05:09
};

class DateTextLocaleTest : public DateTextTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(DateTextLocaleTest, WrittenAsTheLocaleWritesItWithoutTheZone)
{
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
    EXPECT_EQ(DateText::dateTime(localMs(2026, 12, 18, 21, 5, 9)), QString::fromUtf8(GetParam().dateTime));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DateTextLocaleTest,
    ::testing::Values(LocaleCase{"C", "18 Dec 2026 21:05:09"}, LocaleCase{"de_DE", "18.12.2026 21:05:09"},
                      // The zone stood in brackets or after a comma.
                      LocaleCase{"es_ES", "18/12/2026 21:05:09"}, LocaleCase{"ca_ES", "18/12/2026 21:05:09"},
                      LocaleCase{"hr_HR", "18. 12. 2026. 21:05:09"}, LocaleCase{"be_BY", "18.12.2026 21:05:09"},
                      LocaleCase{"sq_AL", "18.12.2026 9:05:09 E PASDITES"},
                      // The locale's AM/PM is not ANSI: its 24-hour clock.
                      LocaleCase{"zh_TW", "2026/12/18 21:05:09"}, LocaleCase{"el_GR", "18/12/2026 21:05:09"},
                      // Its digits or its texts are not ANSI: the C locale's, without the texts.
                      LocaleCase{"fa_IR", "2026/12/18 21:05:09"}, LocaleCase{"ar_EG", "18/12/2026 9:05:09 PM"},
                      LocaleCase{"as_IN", "18-12-2026 9:05:09 PM"}, LocaleCase{"ccp_BD", "18/12/2026 9:05:09 PM"},
                      LocaleCase{"bg_BG", "18.12.2026 21:05:09"}, LocaleCase{"ja_JP", "2026/12/18 21:05:09"}),
    [](const auto& info) { return std::string(info.param.locale); });

} // namespace
