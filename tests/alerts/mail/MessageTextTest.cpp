// The texts of the mails: the SMTP alert subject, body and message lines, and the MAPI alert texts.

#include "alerts/Form8.h"
#include "alerts/SmtpMessage.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "platform/scripted/FakeClock.h"
#include "platform/scripted/TestPlatform.h"

#include <QDateTime>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

namespace wl::testing {
namespace {

class MessageTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        CheckContext& c = globals().check;
        c.checkserver = "SRV-FILE01";
        c.checkservicekey = "Dfs";
        c.checkstate = "Stopped";
    }
    void TearDown() override { resetGlobals(); }

    static void setResults()
    {
        ActionResults& r = globals().results;
        r.restartresult = "R";
        r.startprogramresult = "P";
        r.alertresult = "A";
        r.netsendresult = "N";
        r.playsoundresult = "S";
    }

    platform::TestPlatform tp{platform::FakeClock::localMs(2026, 12, 18, 9, 5, 7)};
    std::int64_t now = platform::FakeClock::localMs(2026, 12, 18, 9, 5, 7);
};

TEST_F(MessageTextTest, TheSmtpBodyKeepsTheSeparatorsOfEmptyResults)
{
    const QString head = "Wardline has noticed that on: " + DateText::date(now) + "  at: " + DateText::time(now) +
                         "   the Service:  Dfs  on Computer: SRV-FILE01 is Stopped";
    EXPECT_EQ(SmtpMessage::alertBody(now, 5), head + "          ");
    EXPECT_EQ(SmtpMessage::alertBody(now, 3), head + "      ");
    setResults();
    EXPECT_EQ(SmtpMessage::alertBody(now, 5), head + "  R  P  A  N  S");
    EXPECT_EQ(SmtpMessage::alertBody(now, 3), head + "  R  P  A");
    EXPECT_EQ(SmtpMessage::alertSubject(), "Service Status SRV-FILE01 Dfs Stopped");
}

TEST_F(MessageTextTest, TheDateLineHasEnglishNamesAndTheLocalOffset)
{
    const QDateTime local(QDate(2026, 12, 18), QTime(9, 5, 7), QTimeZone::systemTimeZone());
    const int minutes = local.offsetFromUtc() / 60;
    const QString zone =
        QString(minutes < 0 ? "-" : "+") +
        QString("%1%2").arg(std::abs(minutes) / 60, 2, 10, QChar('0')).arg(std::abs(minutes) % 60, 2, 10, QChar('0'));
    EXPECT_EQ(SmtpMessage::dateLine(now), "Date: Fri, 18 Dec 2026 09:05:07 " + zone);
    EXPECT_EQ(SmtpMessage::dateLine(platform::FakeClock::localMs(2027, 3, 1, 23, 0, 0)).left(31),
              "Date: Mon, 01 Mar 2027 23:00:00");
}

// Local times in zones with half-hour and 45-minute offsets and summer time, each with its Date line written
// out from the zone's rules, not computed.
struct ZoneCase {
    const char* zone;
    std::int64_t localMs;
    const char* line;
    const char* olderName = nullptr; // the zone's name where the newer one is not known (Qt on Windows)
};
using platform::FakeClock;
const ZoneCase ZoneCases[] = {
    {"Asia/Kolkata", FakeClock::localMs(2026, 12, 18, 9, 5, 7), "Date: Fri, 18 Dec 2026 09:05:07 +0530",
     "Asia/Calcutta"},
    {"America/St_Johns", FakeClock::localMs(2026, 12, 18, 9, 5, 7), "Date: Fri, 18 Dec 2026 09:05:07 -0330"},
    {"America/St_Johns", FakeClock::localMs(2026, 7, 1, 12, 0, 0), "Date: Wed, 01 Jul 2026 12:00:00 -0230"},
    {"Europe/Berlin", FakeClock::localMs(2026, 12, 18, 23, 59, 59), "Date: Fri, 18 Dec 2026 23:59:59 +0100"},
    {"Europe/Berlin", FakeClock::localMs(2026, 7, 1, 0, 0, 0), "Date: Wed, 01 Jul 2026 00:00:00 +0200"},
    {"Pacific/Chatham", FakeClock::localMs(2026, 12, 18, 9, 5, 7), "Date: Fri, 18 Dec 2026 09:05:07 +1345"},
    {"America/Los_Angeles", FakeClock::localMs(2026, 12, 18, 9, 5, 7), "Date: Fri, 18 Dec 2026 09:05:07 -0800"},
};

// The offset is the one in force at that local time of the zone, whatever the zone in force now.
TEST_F(MessageTextTest, TheDateLineCarriesTheOffsetOfTheZoneInForce)
{
    for (const ZoneCase& c : ZoneCases) {
        QTimeZone zone(c.zone);
        if (!zone.isValid() && c.olderName)
            zone = QTimeZone(c.olderName);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        EXPECT_EQ(SmtpMessage::dateLine(c.localMs, zone).toStdString(), c.line) << c.zone;
    }
}

// The Date line of a send takes the system's zone: on POSIX systems the one set through TZ.
TEST_F(MessageTextTest, TheDateLineTakesTheZoneSetThroughTZ)
{
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const ZoneCase& c : ZoneCases) {
        qputenv("TZ", c.zone);
        tzset();
        EXPECT_EQ(SmtpMessage::dateLine(c.localMs).toStdString(), c.line) << c.zone;
    }
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}

TEST_F(MessageTextTest, LinesBeginningWithADotGetASecondOneButNotTheClosingLine)
{
    SmtpMessage::Parts p{"Ops", "ops@x", "Ombrelay", "", "a@b", "Sub", ".\r\nline\r\n..two\r\n.end"};
    const QByteArray m = SmtpMessage::message(p, now);
    EXPECT_TRUE(m.startsWith("From: Ops <ops@x>\r\nDate: Fri, 18 Dec 2026 09:05:07 "));
    const QByteArray tail = "\r\nX-Mailer: Ombrelay\r\nTo:  <a@b>\r\nSubject: Sub\r\n\r\n"
                            "..\r\nline\r\n...two\r\n..end\r\n\r\n.\r\n";
    EXPECT_TRUE(m.endsWith(tail)) << m.toStdString();
    EXPECT_EQ(m.count("\r\n.\r\n"), 1);
}

TEST_F(MessageTextTest, BodyLineEndsBecomeCrLfBeforeTheDotsAndHeaderValuesStayOnTheirLine)
{
    SmtpMessage::Parts p{"Ops\r\nBcc: x@evil.test", "ops@x", "Ombrelay", "", "a@b", "Sub\nBcc: y@evil.test",
                         "one\n.\rtwo\r\n.three"};
    const QByteArray m = SmtpMessage::message(p, now);
    EXPECT_TRUE(m.startsWith("From: Ops Bcc: x@evil.test <ops@x>\r\n")) << m.toStdString();
    EXPECT_TRUE(m.contains("\r\nSubject: Sub Bcc: y@evil.test\r\n\r\none\r\n..\r\ntwo\r\n..three\r\n\r\n.\r\n"))
        << m.toStdString();
    EXPECT_FALSE(m.contains("\nBcc"));
    EXPECT_EQ(m.count('\n'), m.count("\r\n"));
}

TEST_F(MessageTextTest, TheMapiTextsHaveTwoBlanksAndOneResultALine)
{
    EXPECT_EQ(Form8::MapiAlertSubject(), "Service Status  SRV-FILE01  Dfs  Stopped");
    const QString head = "Wardline has noticed that\r\non: " + DateText::date(now) + "  at: " + DateText::time(now) +
                         "\r\nthe Service:  Dfs\r\non Computer: SRV-FILE01 is Stopped.\r\n";
    EXPECT_EQ(Form8::MapiAlertText(now), head + "\r\n\r\n\r\n\r\n\r\n");
    setResults();
    EXPECT_EQ(Form8::MapiAlertText(now), head + "\r\nR\r\nP\r\nA\r\nN\r\nS");
    EXPECT_EQ(Form8::MapiAlertText(now, 8), head + "\r\nR\r\nP\r\nA");
}

} // namespace
} // namespace wl::testing
