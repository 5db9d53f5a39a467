// The texts of the mails: the SMTP alert subject, body and message lines, and the MAPI alert texts.

#include "alerts/Form8.h"
#include "alerts/SmtpMessage.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "platform/scripted/FakeClock.h"
#ifndef _WIN32
#include "platform/linux/SystemClock.h"
#endif
#include "platform/scripted/TestPlatform.h"

#include <QDateTime>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

namespace wl::testing {
namespace {

// Compares the mail texts built by SmtpMessage and Form8 with literal strings. The builders take
// service and results from the globals, which are reset around each test, and the moment mostly as
// an argument. The date line is approached from four sides: with a given offset, with the offset
// of the fake clock, with a Qt time zone and, outside Windows, with the system clock under a
// changed TZ. The message tests cover line ends, doubled dots and the closing line.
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

    // One letter for each result, so that order, separators and cut-off can be read directly from
    // the expected strings.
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
    // The same moment as the fake clock's, so that a text built from the clock and one built from
    // this value agree. It counts local time, not UTC.
    std::int64_t now = platform::FakeClock::localMs(2026, 12, 18, 9, 5, 7);
};

TEST_F(MessageTextTest, TheSmtpBodyKeepsTheSeparatorsOfEmptyResults)
{
    const QString head = "Wardline has noticed that on: " + DateText::date(now) + "  at: " + DateText::time(now) +
                         "   the Service:  Dfs  on Computer: SRV-FILE01 is Stopped";
    // Each result is preceded by two blanks even when it is empty: five results give ten blanks,
    // three give six.
    EXPECT_EQ(SmtpMessage::alertBody(now, 5), head + "          ");
    EXPECT_EQ(SmtpMessage::alertBody(now, 3), head + "      ");
    setResults();
    EXPECT_EQ(SmtpMessage::alertBody(now, 5), head + "  R  P  A  N  S");
    EXPECT_EQ(SmtpMessage::alertBody(now, 3), head + "  R  P  A");
    EXPECT_EQ(SmtpMessage::alertSubject(), "Service Status SRV-FILE01 Dfs Stopped");
}

TEST_F(MessageTextTest, TheDateLineHasEnglishNamesAndTheOffsetOfTheMoment)
{
    EXPECT_EQ(SmtpMessage::dateLine({now, 3600}), "Date: Fri, 18 Dec 2026 09:05:07 +0100");
    EXPECT_EQ(SmtpMessage::dateLine({now, 0}), "Date: Fri, 18 Dec 2026 09:05:07 +0000");
    // The offset is -12600 seconds, three and a half hours. The sign has to apply to hours and
    // minutes together: rounding down to -4 hours and adding 30 minutes would print -0430. The day
    // keeps its leading zero.
    EXPECT_EQ(SmtpMessage::dateLine({platform::FakeClock::localMs(2027, 3, 1, 23, 0, 0), -(3 * 3600 + 1800)}),
              "Date: Mon, 01 Mar 2027 23:00:00 -0330");
    EXPECT_EQ(SmtpMessage::dateLine({now, 13 * 3600 + 45 * 60}), "Date: Fri, 18 Dec 2026 09:05:07 +1345");
}

// The moment of a send comes from the platform's clock, the local time and its offset together.
TEST_F(MessageTextTest, NowTakesTheOffsetInForceFromTheClock)
{
    // Changing the offset leaves the local time of the fake clock where it was, as the next check
    // on localMs shows.
    tp.clock().setUtcOffset(-4 * 3600);
    const SmtpMessage::Moment summer = SmtpMessage::now();
    EXPECT_EQ(summer.localMs, now);
    EXPECT_EQ(summer.utcOffsetSeconds, -4 * 3600);
    tp.clock().setUtcOffset(-5 * 3600);
    EXPECT_EQ(SmtpMessage::now().utcOffsetSeconds, -5 * 3600);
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
// The Berlin case at midnight on 1 July is still 30 June in UTC, so a date taken from UTC would be
// a day off. Chatham has +1345 in December because summer time adds an hour to its 12:45.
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
        // The older name is tried only when the first is unknown; if both fail, the assertion
        // below ends the test and names the zone.
        if (!zone.isValid() && c.olderName)
            zone = QTimeZone(c.olderName);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        EXPECT_EQ(SmtpMessage::dateLine(c.localMs, zone).toStdString(), c.line) << c.zone;
    }
}

#ifndef _WIN32
// The system clock gives the offset of the system's zone, on POSIX systems the one set through TZ, at the
// moment itself: in the hour that repeats when summer time ends, the two moments of one local time differ.
TEST_F(MessageTextTest, TheSystemClockGivesTheDateLineOfTheMomentInTheZoneSetThroughTZ)
{
    const QByteArray saved = qgetenv("TZ");
    // Asked separately, because qgetenv returns an empty array both for an unset variable and for
    // one set to nothing.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
    };
    struct Moment {
        const char* zone;
        std::int64_t utcMs;
        const char* line;
    };
    // The expected lines follow by hand: in New York 05:30 UTC less 4 hours and 06:30 less 5 are
    // both 01:30, and in Berlin 00:30 plus 2 and 01:30 plus 1 are both 02:30. For Chatham 19:20
    // plus 13:45 passes midnight and gives 09:05 on the 18th.
    const Moment moments[] = {
        {"America/New_York", utc(11, 1, 5, 30), "Date: Sun, 01 Nov 2026 01:30:00 -0400"},
        {"America/New_York", utc(11, 1, 6, 30), "Date: Sun, 01 Nov 2026 01:30:00 -0500"},
        {"Europe/Berlin", utc(10, 25, 0, 30), "Date: Sun, 25 Oct 2026 02:30:00 +0200"},
        {"Europe/Berlin", utc(10, 25, 1, 30), "Date: Sun, 25 Oct 2026 02:30:00 +0100"},
        {"Asia/Kolkata", utc(12, 18, 3, 35), "Date: Fri, 18 Dec 2026 09:05:00 +0530"},
        {"America/St_Johns", utc(12, 18, 12, 35), "Date: Fri, 18 Dec 2026 09:05:00 -0330"},
        {"Pacific/Chatham", utc(12, 17, 19, 20), "Date: Fri, 18 Dec 2026 09:05:00 +1345"},
    };
    for (const Moment& m : moments) {
        qputenv("TZ", m.zone);
        // Makes the C library read TZ again; changing the variable alone need not reach its time
        // functions.
        tzset();
        const platform::SystemClock::LocalMoment at = platform::SystemClock::at(m.utcMs);
        EXPECT_EQ(SmtpMessage::dateLine({at.localMs, at.utcOffsetSeconds}).toStdString(), m.line) << m.zone;
    }
    // The zone belongs to the whole process, so it is put back for later tests. The loop uses
    // EXPECT, not ASSERT, so a mismatch does not skip this step.
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}
#endif

TEST_F(MessageTextTest, LinesBeginningWithADotGetASecondOneButNotTheClosingLine)
{
    // The empty fourth part is the recipient's name, which leaves two blanks in the To line below.
    SmtpMessage::Parts p{"Ops", "ops@x", "Ombrelay", "", "a@b", "Sub", ".\r\nline\r\n..two\r\n.end"};
    const QByteArray m = SmtpMessage::message(p, {now, 3600});
    EXPECT_TRUE(m.startsWith("From: Ops <ops@x>\r\nDate: Fri, 18 Dec 2026 09:05:07 "));
    const QByteArray tail = "\r\nX-Mailer: Ombrelay\r\nTo:  <a@b>\r\nSubject: Sub\r\n\r\n"
                            "..\r\nline\r\n...two\r\n..end\r\n\r\n.\r\n";
    EXPECT_TRUE(m.endsWith(tail)) << m.toStdString();
    // A line holding a single dot ends the mail in SMTP. The body's own first line would count as
    // one, after the blank line of the header, if its dot were not doubled.
    EXPECT_EQ(m.count("\r\n.\r\n"), 1);
}

TEST_F(MessageTextTest, BodyLineEndsBecomeCrLfBeforeTheDotsAndHeaderValuesStayOnTheirLine)
{
    // The body mixes a lone LF, a lone CR and a CRLF. Its second line is a bare dot between LF and
    // CR, so it can be doubled only if both already count as line ends.
    SmtpMessage::Parts p{"Ops\r\nBcc: x@evil.test", "ops@x", "Ombrelay", "", "a@b", "Sub\nBcc: y@evil.test",
                         "one\n.\rtwo\r\n.three"};
    const QByteArray m = SmtpMessage::message(p, {now, 3600});
    EXPECT_TRUE(m.startsWith("From: Ops Bcc: x@evil.test <ops@x>\r\n")) << m.toStdString();
    EXPECT_TRUE(m.contains("\r\nSubject: Sub Bcc: y@evil.test\r\n\r\none\r\n..\r\ntwo\r\n..three\r\n\r\n.\r\n"))
        << m.toStdString();
    EXPECT_FALSE(m.contains("\nBcc"));
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(m.count('\n'), m.count("\r\n"));
}

TEST_F(MessageTextTest, TheMapiTextsHaveTwoBlanksAndOneResultALine)
{
    EXPECT_EQ(Form8::MapiAlertSubject(), "Service Status  SRV-FILE01  Dfs  Stopped");
    const QString head = "Wardline has noticed that\r\non: " + DateText::date(now) + "  at: " + DateText::time(now) +
                         "\r\nthe Service:  Dfs\r\non Computer: SRV-FILE01 is Stopped.\r\n";
    // Each of the five results brings its own line break even when empty, hence five breaks after
    // the one that closes the head.
    EXPECT_EQ(Form8::MapiAlertText(now), head + "\r\n\r\n\r\n\r\n\r\n");
    setResults();
    EXPECT_EQ(Form8::MapiAlertText(now), head + "\r\nR\r\nP\r\nA\r\nN\r\nS");
    // With 8 as the second argument the text ends after the third result, the form the test window
    // shows.
    EXPECT_EQ(Form8::MapiAlertText(now, 8), head + "\r\nR\r\nP\r\nA");
}

} // namespace
} // namespace wl::testing
