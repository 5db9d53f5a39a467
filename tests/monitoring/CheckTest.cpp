#include "monitoring/MonitoringFixture.h"

#include "common/Ansi.h"
#include "monitoring/JobLogLine.h"

#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>

namespace wl::testing {
namespace {

class CheckTest : public MonitoringFixture {
protected:
    // Starts with nothing configured, then watches the given records on SRV-A (no servers-pane item).
    Form1& startThenWatch(const QStringList& records)
    {
        Form1& f = start();
        configure({{"SRV-A", records}}, false);
        return f;
    }

    // The action lines among the new log lines (those without a date and a tab).
    QStringList actionLines() const
    {
        QStringList out;
        for (const QString& line : newLogLines()) {
            if (!line.contains(u'\t'))
                out << line;
        }
        return out;
    }
};

struct StateCase {
    const char* name;
    const char* service;
    const char* state;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

const StateCase StateCases[] = {
    {"Running", "Spooler", "Running"},
    {"Stopped", "Dfs", "Stopped"},
    {"Paused", "Fax", "Paused"},
    {"CodeOutsideOneToSeven", "Odd", ""},
};

class StateLineTest : public CheckTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateLineTest, OneLinePerCheckAndARowForEveryStateButRunning)
{
    const QString service = GetParam().service;
    const QString state = GetParam().state;
    Form1& f = startThenWatch({service + ";" + service + ";;;;;;"});
    f.checkintervall("30");

    EXPECT_EQ(newLogLines(), QStringList{stamp() + "\tSRV-A\t" + service + "\t" + state});
    EXPECT_EQ(globals().check.checkstate, state);
    Form4& popup = Form4::get();
    if (state == "Running") {
        EXPECT_EQ(popup.ListView1->count(), 0);
        EXPECT_FALSE(popup.isVisible());
        return;
    }
    const QString date = DateText::date(tp().clock().localNowMs());
    const QString time = DateText::time(tp().clock().localNowMs());
    ASSERT_EQ(popup.ListView1->count(), 1);
    EXPECT_EQ(rowText(*popup.ListView1, 1, 6), date + "|" + time + "|SRV-A|" + service + "|" + state + "|            ");
    for (int sub = 2; sub <= 4; ++sub)
        EXPECT_EQ(popup.ListView1->subItemColor(1, sub), Form4::red()) << "cell " << sub;
    EXPECT_EQ(popup.Text1->Text(),
              date + "  " + time + "  On Computer :  SRV-A\t\t" + service + "\t\t" + state + "\t\t\r\n");
    EXPECT_TRUE(popup.isVisible());
}

INSTANTIATE_TEST_SUITE_P(States, StateLineTest, ::testing::ValuesIn(StateCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    FaultyScm::Call call;
    std::uint32_t code;
    const char* text;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

const ErrorCase ErrorCases[] = {
    {"ManagerMissingService", FaultyScm::Call::OpenSCManager, 1060, "Open Service Manager failed.   Error  1060"},
    {"ManagerAccessDenied", FaultyScm::Call::OpenSCManager, 5, "Open Service Manager failed.   Error  5"},
    {"ServiceMissing", FaultyScm::Call::OpenService, 1060, "Open Service failed.   Error  1060"},
    {"ServiceAccessDenied", FaultyScm::Call::OpenService, 5, "Open Service failed.   Error  5"},
    {"StatusMissingService", FaultyScm::Call::QueryServiceStatus, 1060, "Query Service Status failed.   Error  1060"},
    {"StatusAccessDenied", FaultyScm::Call::QueryServiceStatus, 5, "Query Service Status failed.   Error  5"},
};

class CheckErrorTest : public CheckTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CheckErrorTest, OnlyLoggedWithTheCallAndItsCode)
{
    Form1& f = startThenWatch({"Dfs;Dfs;Alert;;;;;"});
    globals().check.checkstate = "Earlier";
    scm().fail(GetParam().call, GetParam().code);
    f.checkintervall("30");

    EXPECT_EQ(newLogLines(), QStringList{stamp() + "\tSRV-A\tDfs\t" + GetParam().text});
    EXPECT_EQ(globals().check.lasterror, GetParam().text);
    EXPECT_EQ(globals().check.checkstate, "Earlier");
    EXPECT_EQ(Form4::get().ListView1->count(), 0);
    EXPECT_FALSE(f.Timer6->Enabled());
    EXPECT_EQ(tp().msg().boxes().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Calls, CheckErrorTest, ::testing::ValuesIn(ErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckErrorTest, ServiceGoneFromTheServerGivesTheMissingServiceCode)
{
    Form1& f = startThenWatch({"Gone;Gone;Alert;;;;;"});
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tGone\tOpen Service failed.   Error  1060"});
}

// The example of a failed service with an alarm and a mail: the alarm starts once and the mail goes to the
// recipient with its leading blank, through SMTP or MAPI as the transport says.
class DispatchExampleTest : public CheckTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DispatchExampleTest, AlertThenMail)
{
    const bool smtp = GetParam();
    Form1& f = startThenWatch({"Dfs;Dfs;Alert;;Send Email to: ops;;;"});
    writeFile("MailProfile", "Operations\r\n");
    globals().mail.usesmtp = smtp;
    QStringList smtpSent;
    checkLinks().sendemail = [&](QString recipient) {
        smtpSent << recipient;
        return true;
    };
    f.checkintervall("30");

    const QStringList actions = actionLines();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.count("Alert activated"), 1);
    EXPECT_TRUE(f.Timer6->Enabled());
    EXPECT_EQ(globals().check.emailrecipient, " ops");
    EXPECT_EQ(smtpSent, smtp ? QStringList{" ops"} : QStringList());
    ASSERT_EQ(sim().outbox().size(), smtp ? 0u : 1u);
    if (!smtp) {
        EXPECT_EQ(sim().outbox()[0].recipient, " ops");
    }
    EXPECT_EQ(Form4::get().ListView1->subItem(1, 5), "Alert      Send Email to: ops      ");
    EXPECT_TRUE(Form4::get().Text1->Text().endsWith("\tStopped\t\tAlert\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Transports, DispatchExampleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Smtp" : "Mapi"; });

// What a slot starts, told by its traces: the alarm, a restart, a sound, a program, a net message, a mail.
enum Effect : unsigned { None = 0, Alarm = 1, Restart = 2, Sound = 4, Program = 8, NetSend = 16, Mail = 32 };

struct SlotCase {
    const char* name;
    const char* slot;
    unsigned effects;
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }
};

const SlotCase SlotCases[] = {
    {"Alert", "Alert", Alarm},
    {"AlertAnyCaseAndBlanks", "  aLeRt ", Alarm},
    {"AlertPartOfAWord", "Alerting", None},
    {"RestartService", "Restart Service", Restart},
    {"RestartServiceUpperCase", "RESTART SERVICE", Restart},
    {"SoundPathWithAlert", "Play Sound: C:\\sounds\\alert.wav", Sound},
    {"ProgramPathWithRestartService", "Start program: C:\\tools\\Restart Service.cmd", Program},
    {"NetSendToAlertDesk", "Net Message Send to: ALERTDESK", NetSend},
    {"MailToAlerts", "Send Email to: alerts@example.org", Mail},
    {"MailPrefixLowerCase", "send email to: ops", Mail},
    {"UnknownText", "Page the operator", None},
};

class SlotDispatchTest : public CheckTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotDispatchTest, WholeSlotForAlertAndRestartPrefixForTheOthers)
{
    Form1& f = startThenWatch({QString("Dfs;Dfs;") + GetParam().slot + ";;;;;"});
    globals().mail.usesmtp = true;
    int mails = 0;
    checkLinks().sendemail = [&](QString) {
        ++mails;
        return true;
    };
    f.checkintervall("30");

    unsigned seen = None;
    for (const QString& line : actionLines()) {
        if (line == "Alert activated")
            seen |= Alarm;
        else if (line.startsWith("Attemp to restart service"))
            seen |= Restart;
        else if (line.startsWith("Play Sound"))
            seen |= Sound;
        else if (line.startsWith("Program started") || line.startsWith("Error starting program"))
            seen |= Program;
        else if (line.contains("Net Message"))
            seen |= NetSend;
        else
            ADD_FAILURE() << "unexpected line " << line.toStdString();
    }
    if (mails > 0)
        seen |= Mail;
    EXPECT_EQ(seen, GetParam().effects);
    EXPECT_EQ(mails, GetParam().effects & Mail ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotDispatchTest, ::testing::ValuesIn(SlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, ArgumentsAreCutAtTheirColumns)
{
    Form1& f = startThenWatch({"Dfs;Dfs;Play Sound: C:\\a.wav;Start program: C:\\b.exe;Net Message Send to:  OPERATOR;"
                               "Restart Service;;"});
    f.checkintervall("30");
    ASSERT_EQ(tp().sound().plays().size(), 1u);
    EXPECT_EQ(tp().sound().plays()[0].name, std::optional<std::string>("C:\\a.wav"));
    ASSERT_EQ(tp().shell().calls().size(), 1u);
    EXPECT_EQ(tp().shell().calls()[0].file, "C:\\b.exe");
    ASSERT_EQ(sim().sentMessages().size(), 1u);
    EXPECT_EQ(sim().sentMessages()[0].recipient, "OPERATOR");
    EXPECT_EQ(sim().sentMessages()[0].text, "Wardline:  On  SRV-A  the service Dfs is Stopped");
    // The restart goes to the server and the service of the check.
    EXPECT_TRUE(actionLines().contains("Attemp to restart service : Dfs Successfull"));
}

TEST_F(CheckTest, FailedActionDoesNotStopTheSlotsAfterIt)
{
    Form1& f = startThenWatch({"Dfs;Dfs;Start program: C:\\missing.exe;Alert;;;;"});
    tp().shell().queueResult(2);
    f.checkintervall("30");
    const QStringList actions = actionLines();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0].startsWith("Error starting program: C:\\missing.exe"));
    EXPECT_EQ(actions[1], "Alert activated");
}

TEST_F(CheckTest, UnwritableJobLogStillRaisesThePopUpAndTheActions)
{
    Form1& f = startThenWatch({"Dfs;Dfs;Alert;;;;;"});
    ASSERT_TRUE(QFile::remove(filePath("Jobs.log")));
    ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));
    // The log that cannot be made is reported once, without waiting, not at every line of the cycle or the next one.
    f.checkintervall("30");
    EXPECT_EQ(Form4::get().ListView1->count(), 1);
    EXPECT_TRUE(f.Timer6->Enabled());
    EXPECT_EQ(globals().results.alertresult, "Alert activated");
    tp().msg().closeNotices();
    f.checkintervall("30");
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices()[0].prompt, " Error  70  occured:   Permission denied");
    EXPECT_EQ(tp().msg().notices()[0].style, platform::mb::Critical);
    EXPECT_TRUE(tp().msg().boxes().empty());
}

// A job log that cannot be written holds up nothing: with nobody answering, three cycles run at their times, each
// with every check and action, and the failure is reported once. Once the log can be written again, a later
// failure is reported afresh.
struct UnwritableLogCase {
    const char* name;
    bool folder; // a folder in the log's place, else a log that can take no more bytes (for root too)
    friend void PrintTo(const UnwritableLogCase& c, std::ostream* os) { *os << c.name; }
};

class UnwritableLogTest : public CheckTest, public ::testing::WithParamInterface<UnwritableLogCase> {};

TEST_P(UnwritableLogTest, CyclesRunOnTimeWithEveryCheckAndActionWhileNobodyAnswers)
{
    constexpr std::int64_t Minute = 60000;
    // No alarm: its tones take the test platform's time.
    Form1& f = startThenWatch(
        {"Dfs;Dfs;Start program: C:\\Tools\\pager.exe;Play Sound: C:\\Sounds\\siren.wav;;;;", "Spooler;Spooler;;;;;;"});
    f.checkintervall("30");
    std::optional<wl::test::FileSizeLimit> full;
    if (GetParam().folder) {
        ASSERT_TRUE(QFile::remove(filePath("Jobs.log")));
        ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));
    } else {
        if (!wl::test::HasFileSizeLimit)
            GTEST_SKIP() << "no limit on the size of written files here";
        full.emplace(static_cast<unsigned long long>(readFile("Jobs.log").size()));
    }
    const int queriesBefore = scm().count(FaultyScm::Call::QueryServiceStatus);
    const std::size_t programsBefore = tp().shell().calls().size();
    const std::int64_t start = tp().clock().localNowMs();

    // Each cycle as it stood when the next was due: its checks, its programs started, its next scan.
    struct Cycle {
        int queries;
        std::size_t programs;
        std::int64_t nextScan;
    };
    std::vector<Cycle> cycles;
    bool ran = false;
    const auto runThreeCycles = [&] {
        if (ran)
            return;
        ran = true;
        for (int i = 0; i < 3; ++i) {
            // To a second after the cycle's time: the scheduler's tick has come by then.
            tp().timers().runFor(start + (i + 1) * 30 * Minute + 1000 - tp().clock().localNowMs());
            cycles.push_back({scm().count(FaultyScm::Call::QueryServiceStatus) - queriesBefore,
                              tp().shell().calls().size() - programsBefore, f.nextscantime.value_or(0)});
        }
    };
    // Nobody answers a box before the three cycles are over.
    tp().msg().setWhileOpen(runThreeCycles);
    runThreeCycles();
    tp().msg().setWhileOpen({});

    // Each scan at most a tick after its time, the next set half an hour after it.
    ASSERT_EQ(cycles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cycles[i].queries, 2 * (i + 1)) << "cycle " << i;
        EXPECT_EQ(cycles[i].programs, static_cast<std::size_t>(i + 1)) << "cycle " << i;
        const std::int64_t planned = start + (i + 2) * 30 * Minute;
        EXPECT_GE(cycles[i].nextScan, planned) << "cycle " << i;
        EXPECT_LE(cycles[i].nextScan, planned + 1000) << "cycle " << i;
    }
    EXPECT_EQ(tp().sound().plays().size(), 4u) << "a sound started at each cycle";
    EXPECT_EQ(Form4::get().ListView1->count(), 4) << "one row each failure";
    EXPECT_TRUE(tp().msg().boxes().empty()) << "a box waited for an answer";
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_TRUE(tp().msg().notices()[0].prompt.startsWith(" Error  ")) << tp().msg().notices()[0].prompt.toStdString();
    EXPECT_EQ(tp().msg().notices()[0].title, "Wardline");

    // The log back: its lines go in, and a later failure is reported again.
    tp().msg().closeNotices();
    full.reset();
    if (GetParam().folder)
        ASSERT_TRUE(QDir(folder()).rmdir("Jobs.log"));
    markLog();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields().first(), "\tSRV-A\tDfs\tStopped");
    ASSERT_TRUE(QFile::remove(filePath("Jobs.log")));
    ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));
    f.checkintervall("30");
    EXPECT_EQ(tp().msg().notices().size(), 2u);
    EXPECT_TRUE(tp().msg().boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Logs, UnwritableLogTest,
                         ::testing::Values(UnwritableLogCase{"FolderInItsPlace", true},
                                           UnwritableLogCase{"Full", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed sockets clean-up after a traversal's ping is said without waiting, once while on screen, and the
// services are checked; the minute's reachability ping, outside a traversal, still asks for the answer.
TEST_F(CheckTest, SocketsCleanUpFailingInATraversalDoesNotWait)
{
    Form1& f = start();
    configure({{"SRV-A", {"Dfs;Dfs;;;;;;"}}, {"SRV-B", {"Spooler;Spooler;;;;;;"}}}, false);
    platform::CleanupFailingIcmpEcho failing(sim().icmp());
    platform::SystemServices services;
    services.icmp = &failing;
    tp().setSystem(services);
    const int queries = scm().count(FaultyScm::Call::QueryServiceStatus);

    f.checkintervall("30");
    f.Command9->click();

    // The scheduled cycle, the report window's first pass (loaded by the click) and the immediate check.
    EXPECT_EQ(scm().count(FaultyScm::Call::QueryServiceStatus) - queries, 6);
    EXPECT_TRUE(tp().msg().boxes().empty());
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices()[0].prompt, "Windows Sockets error occurred in Cleanup.");
    EXPECT_EQ(tp().msg().notices()[0].style, platform::mb::Exclamation);

    tp().msg().expect("Windows Sockets error occurred in Cleanup.", platform::mb::OK);
    f.pingserver("SRV-A");
    EXPECT_EQ(tp().msg().boxes().size(), 1u);
}

// Start-up says that it cannot make the log, in a box that does not wait; the cycles after it do not say it again.
TEST_F(CheckTest, LogThatStartUpCannotMakeIsSaidOnce)
{
    configure({{"SRV-A", {"Dfs;Dfs;;;;;;"}}}, false);
    ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));
    Form1& f = startProgram();
    f.checkintervall("30");
    EXPECT_TRUE(tp().msg().boxes().empty());
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices()[0].prompt, " Error  70  occured:   Permission denied");
    EXPECT_EQ(Form4::get().ListView1->count(), 2);
}

// "&Check Services Now..." and a report pass make the missing log too: one that cannot be made is reported once,
// without waiting, and every service still gets its row.
TEST_F(CheckTest, ImmediateChecksReportALogThatCannotBeMadeWithoutWaiting)
{
    Form1& f = startThenWatch({"Dfs;Dfs;;;;;;", "Spooler;Spooler;;;;;;"});
    ASSERT_TRUE(QFile::remove(filePath("Jobs.log")));
    ASSERT_TRUE(QDir(folder()).mkdir("Jobs.log"));
    tp().msg().setWhileOpen([] { ADD_FAILURE() << "a box waited inside the traversal"; });

    f.Command9->click();
    EXPECT_EQ(Form4::get().ListView1->count(), 2);
    globals().report.reportactive = true;
    f.triggerimmediate();
    globals().report.reportactive = false;

    tp().msg().setWhileOpen({});
    ASSERT_EQ(tp().msg().notices().size(), 1u);
    EXPECT_EQ(tp().msg().notices()[0].prompt, " Error  70  occured:   Permission denied");
    EXPECT_FALSE(globals().console.checknowrunning);
}

TEST_F(CheckTest, PopUpOptionOffStillFillsTheList)
{
    Form1& f = startThenWatch({"Dfs;Dfs;;;;;;"});
    globals().settings.autopopup = false;
    f.checkintervall("30");
    EXPECT_FALSE(Form4::get().isVisible());
    EXPECT_EQ(Form4::get().ListView1->count(), 1);
    // The check's own form of the log-size caption (showing the window writes the window's form).
    const qint64 size = readFile("Jobs.log").size();
    EXPECT_EQ(Form4::get().Label3->text(), "Current Logfilesize :  " + QString::number(size) + "  Bytes");
}

TEST_F(CheckTest, DeletedJobLogIsMadeAgainForTheNextLine)
{
    Form1& f = startThenWatch({"Spooler;Spooler;;;;;;"});
    ASSERT_TRUE(QFile::remove(filePath("Jobs.log")));
    markLog();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{"\tSRV-A\tSpooler\tRunning"});
}

// Names with letters outside ASCII reach the manager and the job log as their ANSI bytes, server after server
// and cycle after cycle, and a server file whose records change is checked under its new key names.
TEST_F(CheckTest, NamesOutsideAsciiReachTheManagerAndTheLogAsAnsiServerAfterServer)
{
    NetworkDescription n = monitoringNetwork();
    n.computers.push_back(computer("SRV-\xc4", {service("Dienst\x80"), service("Spooler")}));
    n.computers.push_back(computer("SRV-\xe9", {service("Dienst\x80"), service("Fax\xe4")}));
    useNetwork(n);
    Form1& f = start();
    const QString first = QString::fromLatin1("SRV-\xc4");
    const QString second = QString::fromLatin1("SRV-\xe9");
    writeFile("Computers", "SRV-\xc4\r\nSRV-\xe9\r\n");
    writeFile(first, "Dienst\x80;Dienst\x80;;;;;;\r\nSpooler;Spooler;;;;;;\r\n[Properties:]\r\n");
    writeFile(second, "Dienst\x80;Dienst\x80;;;;;;\r\nFax\xe4;Fax\xe4;;;;;;\r\n[Properties:]\r\n");
    const auto fields = [](const char* bytes) { return QString::fromLatin1(bytes); };

    f.checkintervall("30");
    EXPECT_EQ(newLogFields(),
              (QStringList{fields("\tSRV-\xc4\tDienst\x80\tRunning"), fields("\tSRV-\xc4\tSpooler\tRunning"),
                           fields("\tSRV-\xe9\tDienst\x80\tRunning"), fields("\tSRV-\xe9\tFax\xe4\tRunning")}));

    writeFile(first, "Spooler;Spooler;;;;;;\r\nDienst\x80;Dienst\x80;;;;;;\r\n[Properties:]\r\n");
    writeFile(second, "Fax\xe4;Fax\xe4;;;;;;\r\n[Properties:]\r\n");
    markLog();
    f.checkintervall("30");
    EXPECT_EQ(newLogFields(),
              (QStringList{fields("\tSRV-\xc4\tSpooler\tRunning"), fields("\tSRV-\xc4\tDienst\x80\tRunning"),
                           fields("\tSRV-\xe9\tFax\xe4\tRunning")}));
}

TEST(JobLogLineText, IsTheAnsiOfTheDateTimeAndTheTabbedFieldsInEveryLocale)
{
    const std::int64_t ms = QDateTime(QDate(2026, 12, 18), QTime(21, 5, 9), Qt::UTC).toMSecsSinceEpoch();
    const QString fields[] = {QStringLiteral("SRV-\u00c4"), QStringLiteral("Dienst\u20ac\u540d\U0001F600"), QString(),
                              QStringLiteral("Open Service failed.   Error  1060")};
    for (const char* name : {"C", "de_DE", "fr_FR", "ja_JP", "ar_EG", "fa_IR", "en_US", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        const QByteArray line = JobLogLine::make(ms, {fields[0], fields[1], fields[2], fields[3]});
        EXPECT_EQ(line, toAnsi(DateText::dateTime(ms) + u'\t' + fields[0] + u'\t' + fields[1] + u'\t' + fields[2] +
                               u'\t' + fields[3]) +
                            "\r\n")
            << name;
        EXPECT_TRUE(line.contains("\tSRV-\xc4\tDienst\x80??\t\t")) << name;
    }
    QLocale::setDefault(QLocale::c());
}

// The lines of a log file from offset on, each without its date and time.
QStringList fieldsFrom(const QByteArray& bytes, qsizetype offset)
{
    QStringList out;
    for (const QString& line : QString::fromLatin1(bytes.mid(offset)).split("\r\n", Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        out << (tab < 0 ? line : line.mid(tab));
    }
    return out;
}

TEST_F(CheckTest, JobLogRenamedInTheMiddleOfACycleTakesTheRestOfIt)
{
    Form1& f = startThenWatch({"Dfs;Dfs;Alert;;;;;", "Spooler;Spooler;;;;;;"});
    const qsizetype before = readFile("Jobs.log").size();
    bool renamed = false;
    tp().events().setHook([&](int) {
        if (!renamed)
            renamed = QFile::rename(filePath("Jobs.log"), filePath("JOBS.LOG"));
    });
    f.checkintervall("30");
    tp().events().setHook({});
    ASSERT_TRUE(renamed);
    // One log, no second one made under the old name (Windows keeps the old spelling: one file either way).
    QStringList logs = QDir(folder()).entryList(QDir::Files);
    logs.removeIf([](const QString& name) { return name.compare("jobs.log", Qt::CaseInsensitive) != 0; });
    ASSERT_EQ(logs.size(), 1) << logs.join(u' ').toStdString();
    EXPECT_EQ(fieldsFrom(readFile(logs[0]), before),
              (QStringList{"\tSRV-A\tDfs\tStopped", "Alert activated", "\tSRV-A\tSpooler\tRunning"}));
}

TEST_F(CheckTest, JobLogDeletedInTheMiddleOfACycleIsMadeAgainByTheNextCheck)
{
    Form1& f = startThenWatch({"Dfs;Dfs;Alert;;;;;", "Spooler;Spooler;;;;;;"});
    bool removed = false;
    tp().events().setHook([&](int) {
        if (!removed)
            removed = QFile::remove(filePath("Jobs.log"));
    });
    f.checkintervall("30");
    tp().events().setHook({});
    ASSERT_TRUE(removed);
    // The action's line finds no log and is lost; the next check makes the log for its own line.
    EXPECT_EQ(fieldsFrom(readFile("Jobs.log"), 0), QStringList{"\tSRV-A\tSpooler\tRunning"});
    EXPECT_EQ(globals().results.alertresult, "Alert activated");
}

TEST_F(CheckTest, FailuresOfScheduledCyclesAccumulate)
{
    Form1& f = startThenWatch({"Dfs;Dfs;;;;;;", "Spooler;Spooler;;;;;;"});
    f.checkintervall("30");
    f.checkintervall("30");
    EXPECT_EQ(Form4::get().ListView1->count(), 2);
    EXPECT_EQ(Form4::get().Label2->text(), "Failed Services :");
}

} // namespace
} // namespace wl::testing
