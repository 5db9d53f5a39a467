#include "console/Form1.h"

#include "alerts/Form4.h"
#include "alerts/Form7.h"
#include "alerts/Module3.h"
#include "common/ActionText.h"
#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "common/JobsLog.h"
#include "common/ServerFilePath.h"
#include "common/StateText.h"
#include "common/TextFiles.h"
#include "common/WriteFailure.h"
#include "common/Val.h"
#include "monitoring/CheckLinks.h"
#include "monitoring/Form2.h"
#include "monitoring/JobLogLine.h"
#include "monitoring/ServerFile.h"
#include "monitoring/TraversalGuard.h"
#include "platform/Platform.h"
#include "platform/ScopedScHandle.h"
#include "platform/Win32Types.h"
#include "report/Form9.h"
#include "report/ReportList.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace wl {

namespace {

using Slots = std::array<QString, ServiceRecord::SlotCount>;

constexpr char NoServicesText[] =
    "There are no Services to be monitored,  please configure Services to be monitored !    ";
constexpr char AllServicesCaption[] = "All Services to be monitored :";
constexpr char FailedServicesCaption[] = "Failed Services :";
constexpr char IntervalInTurn[] = "Interval in turn";
constexpr char OnComputer[] = "On Computer :  ";
constexpr char ServerNotAvailable[] = "Error Server not Available";
constexpr char Running[] = "Running";

// The immediate check words its refusals with one blank after the period.
constexpr char ImmediateOpenManagerFailed[] = "Open Service Manager failed. Error  ";
constexpr char ImmediateOpenServiceFailed[] = "Open Service failed. Error  ";
constexpr char ImmediateQueryStatusFailed[] = "Query Service Status failed. Error  ";

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);

platform::Platform& pf()
{
    return platform::platform();
}

QString dataFile(Form1& f, const char* name)
{
    globals().console.datapath = f.Text7->Text();
    return DataFolder::path(QString::fromLatin1(name));
}

// A job log that cannot be made or written is reported once, not at every line of every check, until it can
// be made or written again. Inside a traversal the box does not wait (common/NoWaiting.h).
void jobsLogFailed(const FileResult& result, const QString& path)
{
    bool& reported = globals().console.joblogfailurereported;
    if (!reported) {
        reported = true;
        WriteFailure::report(result, path);
    }
}

bool createJobsLog(const QString& path)
{
    const FileResult made = TextFiles::createEmpty(path);
    if (made.ok()) {
        globals().console.joblogfailurereported = false;
        return true;
    }
    jobsLogFailed(made, path);
    return false;
}

void ensureJobsLog(Form1& f)
{
    const QString path = dataFile(f, datafile::JobsLog);
    if (!TextFiles::exists(path))
        createJobsLog(path);
}

FileResult appendLine(std::initializer_list<QStringView> fields, qint64* sizeAfter)
{
    return JobLogLine::append(fields, sizeAfter);
}

FileResult appendLine(std::initializer_list<std::string_view> ansiFields, qint64* sizeAfter)
{
    return JobLogLine::appendAnsi(ansiFields, sizeAfter);
}

// Appends a line of the scheduled check to the job log, making the log first when it is missing. The log's
// size after the line goes to sizeAfter when given (-1 when not written). The fields are texts or their ANSI
// bytes.
template <class Field> void appendCheckLineOf(Form1& f, std::initializer_list<Field> fields, qint64* sizeAfter)
{
    globals().console.datapath = f.Text7->Text();
    bool& reported = globals().console.joblogfailurereported;
    FileResult written = appendLine(fields, sizeAfter);
    if (written.ok()) {
        reported = false;
        return;
    }
    const QString path = JobsLog::path();
    if (!TextFiles::exists(path)) {
        if (!createJobsLog(path))
            return;
        written = appendLine(fields, sizeAfter);
        if (written.ok()) {
            reported = false;
            return;
        }
    }
    jobsLogFailed(written, path);
}

void appendCheckLine(Form1& f, std::initializer_list<QStringView> fields, qint64* sizeAfter = nullptr)
{
    appendCheckLineOf(f, fields, sizeAfter);
}

void appendCheckLine(Form1& f, std::initializer_list<std::string_view> ansiFields, qint64* sizeAfter = nullptr)
{
    appendCheckLineOf(f, ansiFields, sizeAfter);
}

// The texts of a check as the manager calls and the job log take them (ANSI). The server's is made once a
// visit, when its first check asks; a record's key name comes with the records, made once a file read; a
// text that is not the one in hand is converted when asked for.
class AnsiTexts final {
public:
    const std::string& server(const QString& server) { return ansi(server, m_server, m_serverAnsi); }
    const std::string& key(const QString& key) { return ansi(key, m_key, m_keyAnsi); }
    // The record in hand, with its key name's ANSI text.
    void take(const QString& key, const std::string& keyAnsi)
    {
        m_key = key;
        m_keyAnsi = keyAnsi;
    }
    // The state text of a state code.
    static const std::string& state(std::uint32_t code)
    {
        static const std::array<std::string, 9> texts = [] {
            std::array<std::string, 9> t;
            for (std::uint32_t c = 0; c < t.size(); ++c)
                t[c] = toAnsiString(StateText(c));
            return t;
        }();
        return texts[std::min<std::size_t>(code, texts.size() - 1)];
    }

private:
    static const std::string& ansi(const QString& text, QString& held, std::string& heldAnsi)
    {
        if (!text.isSharedWith(held) && text != held) {
            held = text;
            heldAnsi = toAnsiString(text);
        }
        return heldAnsi;
    }

    QString m_server;
    std::string m_serverAnsi;
    QString m_key;
    std::string m_keyAnsi;
};

AnsiTexts& ansiTexts()
{
    static AnsiTexts texts;
    return texts;
}

// A server's line of the scheduled traversal; a missing log is not made for it.
void appendServerLine(Form1& f, const QString& server, const char* text)
{
    globals().console.datapath = f.Text7->Text();
    JobLogLine::append({server, QString::fromLatin1(text)});
}

// The background of the pop-up's log-size label by the size of Jobs.log; the size when the file is there. A
// size known from the line just written (0 or more) is taken as it is.
std::optional<qint64> colourLogSize(Form1& f, qint64 known = -1)
{
    globals().console.datapath = f.Text7->Text();
    const std::optional<qint64> size = known >= 0 ? std::optional<qint64>(known) : TextFiles::size(JobsLog::path());
    if (size)
        Form4::get().setLabel3BackColor(Form4::logSizeColor(*size));
    return size;
}

// A server file's records, with each key name as the manager calls take it.
struct ServerRecords {
    std::vector<ServiceRecord> records;
    std::vector<std::string> ansiKeys;

    explicit ServerRecords(std::vector<ServiceRecord> cut) : records(std::move(cut))
    {
        ansiKeys.reserve(records.size());
        for (const ServiceRecord& record : records)
            ansiKeys.push_back(toAnsiString(record.keyName));
    }
    ServerRecords() = default;
};
using Records = std::shared_ptr<const ServerRecords>;

// The records of the servers that the traversals visited, with the bytes they were cut from: a server file
// read again with the same bytes gives the same records without cutting them anew. A server that a traversal
// did not visit is forgotten at its end.
class RecordsCache final {
public:
    Records records(const QString& server, QByteArray content)
    {
        Entry& entry = m_entries[server];
        entry.visited = true;
        if (!entry.records || entry.content != content) {
            entry.records = std::make_shared<const ServerRecords>(ServerFile::records(content));
            entry.content = std::move(content);
        }
        return entry.records;
    }

    void forgetUnvisited()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->visited) {
                it->visited = false;
                ++it;
            } else {
                it = m_entries.erase(it);
            }
        }
    }

private:
    struct Entry {
        QByteArray content;
        Records records;
        bool visited = false;
    };
    QHash<QString, Entry> m_entries;
};

RecordsCache& recordsCache()
{
    static RecordsCache cache;
    return cache;
}

// Held by a traversal: at its end the servers it did not visit leave the cache.
class RecordsScope final {
public:
    RecordsScope() = default;
    ~RecordsScope() { recordsCache().forgetUnvisited(); }
    RecordsScope(const RecordsScope&) = delete;
    RecordsScope& operator=(const RecordsScope&) = delete;
};

// The records of a server's file, in order; none when the name makes no file name, or the file is missing or left
// as it is. Why a server gets none checked goes to unchecked when given: its name is refused or its file is left
// as it is.
Records serverRecords(Form1& f, const QString& server, std::optional<QString>* unchecked = nullptr)
{
    static const Records none = std::make_shared<const ServerRecords>();
    globals().console.datapath = f.Text7->Text();
    std::optional<ServerFileRead> read = lookAtServerFile(server);
    if (!read) {
        if (unchecked)
            *unchecked = QString::fromLatin1(JobLogLine::InvalidNameText);
        return none;
    }
    if (!read->usable()) {
        if (unchecked)
            *unchecked = QLatin1String(JobLogLine::LeftAlonePrefix) + leftAloneReason(read->found).value_or(QString()) +
                         QLatin1String(JobLogLine::NoServiceChecked);
        return none;
    }
    return recordsCache().records(server, std::move(read->bytes));
}

void takeRecord(const ServiceRecord& record)
{
    CheckContext& c = globals().check;
    c.checkservicekey = record.keyName;
    c.action1 = record.actions[0];
    c.action2 = record.actions[1];
    c.action3 = record.actions[2];
    c.action4 = record.actions[3];
    c.action5 = record.actions[4];
}

Slots currentSlots()
{
    const CheckContext& c = globals().check;
    return {c.action1, c.action2, c.action3, c.action4, c.action5};
}

// The servers of Computers in file order; a blank line is no server.
QStringList monitoredServers(const QString& path)
{
    QStringList servers = TextFiles::readAllLines(path);
    servers.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return servers;
}

// Refills the setup window's list of monitored servers in one step, so that it is never seen half-filled. A
// list that holds the servers already only loses its current entry, as a refill would.
void refillMonitored(const QStringList& servers)
{
    ListBox* monitored = Form2::get().List3;
    bool same = monitored->count() == servers.size();
    for (int i = 0; same && i < servers.size(); ++i)
        same = monitored->List(i) == servers[i];
    if (same) {
        monitored->setCurrentRow(-1);
        return;
    }
    monitored->Clear();
    monitored->AddItems(servers);
}

// One query of a service's state: the current-state code, or the failed call's error text and code.
struct StateQuery {
    bool ok = false;
    std::uint32_t state = 0;
    int failedCall = 0; // 1 manager, 2 service, 3 status
    std::uint32_t error = 0;
};

// The server and the service as ANSI texts.
StateQuery queryState(const std::string& server, const std::string& service)
{
    platform::IServiceControlManager& scm = *pf().sys.scm;
    StateQuery q;
    platform::ScopedScHandle manager(scm);
    platform::ScopedScHandle handle(scm);
    q.error = scm.OpenSCManagerA(server, win32::SC_MANAGER_CONNECT, manager.out());
    if (q.error != win32::ERROR_SUCCESS) {
        q.failedCall = 1;
    } else {
        q.error = scm.OpenServiceA(manager.get(), service, win32::GENERIC_READ, handle.out());
        if (q.error != win32::ERROR_SUCCESS) {
            q.failedCall = 2;
        } else {
            platform::ServiceStatus status;
            q.error = scm.QueryServiceStatus(handle.get(), status);
            if (q.error != win32::ERROR_SUCCESS) {
                q.failedCall = 3;
            } else {
                q.ok = true;
                q.state = status.currentState;
            }
        }
    }
    return q;
}

// Keeps the check context of the check in progress: whatever runs where the check lets other handlers
// run, the check goes on with the context it had, and the actions see the check they belong to.
class ContextKeeper final {
public:
    ContextKeeper() : m_saved(globals().check) {}

    // After a point where other handlers ran: the context as the check left it.
    void restore() const { globals().check = m_saved; }

    // After an action: the context of the check, with what the actions themselves leave in it (the last
    // error and the arguments cut from the slots).
    void restoreAfterAction() const
    {
        CheckContext& c = globals().check;
        c.checkserver = m_saved.checkserver;
        c.checkservicekey = m_saved.checkservicekey;
        c.checkstate = m_saved.checkstate;
        c.action1 = m_saved.action1;
        c.action2 = m_saved.action2;
        c.action3 = m_saved.action3;
        c.action4 = m_saved.action4;
        c.action5 = m_saved.action5;
    }

private:
    CheckContext m_saved;
};

// Lets pending window messages run, then puts the check's context back.
void letMessagesRun(const ContextKeeper& keeper)
{
    pf().ui.events->DoEvents();
    keeper.restore();
}

bool isWholeSlot(const QString& slot, const char* action)
{
    return slot.trimmed().compare(QLatin1String(action), Qt::CaseInsensitive) == 0;
}

bool slotBegins(const QString& slot, const char* prefix)
{
    return slot.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Appends a line to the pop-up's hidden failure text: date, time, the computer, then each field after two tabs.
void appendFailureText(const QString& date, const QString& time, const QString& server,
                       std::initializer_list<QStringView> fields)
{
    const QLatin1String onComputer(OnComputer);
    qsizetype size = date.size() + 2 + time.size() + 2 + onComputer.size() + server.size() + 2;
    for (const QStringView field : fields)
        size += 2 + field.size();
    QString line;
    line.reserve(size);
    line += date;
    line += QLatin1String("  ");
    line += time;
    line += QLatin1String("  ");
    line += onComputer;
    line += server;
    for (const QStringView field : fields) {
        line += QLatin1String("\t\t");
        line += field;
    }
    line += QLatin1String("\r\n");
    Form4::get().Text1->appendText(line);
}

void addFailureRow(const QString& date, const QString& time, const QString& server, const QString& service,
                   const QString& state, const QString& actions, bool red)
{
    // The computer, the service and the state in red.
    static const QList<int> Coloured{2, 3, 4};
    ListView* rows = Form4::get().ListView1;
    rows->addRow({date, time, server, service, state, actions}, 0, red ? Coloured : QList<int>(), Red);
    if (rows->columnCount() < 6)
        rows->addColumn(QStringLiteral("Action:"), 3950);
}

void addReportRow(const QString& server, const QString& service, const QString& state, const QString& actions,
                  const QColor& colour)
{
    ReportList* rows = checkLinks().reportRows;
    if (!rows)
        return;
    const std::int64_t now = DateText::now();
    rows->addRow({DateText::date(now), DateText::time(now), server, service, state, actions, QStringLiteral(" ")},
                 colour);
}

// The report window's mouse pointer, when the window is loaded: setting it loads nothing.
void setReportPointer(int p)
{
    if (Form9* report = DefaultInstance<Form9>::ifLoaded())
        report->setMousePointer(p);
}

} // namespace

void Form1::lookinfile(QString server)
{
    // Read once under the name rule; a file that is not plain text or cannot be read is left as it is rather
    // than replaced by the bare template.
    if (const std::optional<ServerFileRead> read = lookAtServerFile(server))
        lookinfile(server, *read);
}

void Form1::lookinfile(const QString& server, const ServerFileRead& read)
{
    // An unchanged file is not written.
    if (!read.usable() || ServerFile::isNormalised(read.bytes))
        return;
    const QStringList normalised = ServerFile::normalised(TextFiles::linesOf(read.bytes));
    if (TextFiles::bytesOf(normalised) == read.bytes)
        return;
    // A missing file is not created.
    const std::optional<QString> path = serverFilePath(server);
    if (!path || !TextFiles::exists(*path))
        return;
    WriteFailure::check(TextFiles::rewrite(*path, normalised), *path);
}

void Form1::Timer5_Timer()
{
    ConsoleState& c = globals().console;
    c.ticknow = DateText::now();
    // While a traversal runs the scan waits; the first tick after it ends starts it.
    if (TraversalGuard::running())
        return;
    if (nextscantime && *nextscantime > c.ticknow)
        return;
    checkintervall(c.liveinterval);
}

void Form1::checkintervall(QString period)
{
    if (TraversalGuard::running())
        return;
    // Never less than a minute ahead: an interval of 0 or one that is no number would rerun every check and
    // every action at each tick.
    double minutes = val(period);
    if (!(minutes >= 1.0))
        minutes = 1.0;
    const std::int64_t now = DateText::now();
    const double ahead = minutes * 60000.0;
    const std::int64_t latest = DateText::latest();
    const std::int64_t next =
        ahead >= static_cast<double>(latest - now) ? latest : now + static_cast<std::int64_t>(std::llround(ahead));
    nextscantime = next;
    Form4::get().Label1->setText(QStringLiteral("Next scan at :  ") + DateText::dateTime(next));
    setMousePointer(pointer::Default);
    Command9->setEnabled(true);
    mnuChecknow->setEnabled(true);
    trigger();
}

void Form1::trigger()
{
    if (TraversalGuard::running())
        return;
    TraversalGuard guard;
    const RecordsScope recordsScope;

    {
        Form4& popup = Form4::get();
        if (popup.Label2->text() == QLatin1String(AllServicesCaption)) {
            popup.Text1->setText(QString());
            popup.ListView1->clearRows();
        }
        popup.Label2->setText(QString::fromLatin1(FailedServicesCaption));
    }

    const QStringList servers = monitoredServers(dataFile(*this, datafile::Computers));
    refillMonitored(servers);
    if (programended)
        return;
    colourLogSize(*this);

    const JobsLog::CycleScope jobsLog;
    ConsoleState& console = globals().console;
    CheckContext& c = globals().check;
    QSet<QString> toldUnchecked;
    for (const QString& server : servers) {
        c.checkserver = server;
        const int item = ListView2->findItem(server);
        if (item != 0 && ListView2->ghosted(item)) {
            appendServerLine(*this, server, JobLogLine::MaintenanceText);
            continue;
        }
        pingserver(server);
        if (!console.lastpingresult.startsWith(u'0')) {
            if (item != 0)
                ListView2->setSmallIcon(item, IconMonitoredUnreachable);
            console.serverreachable = false;
            appendServerLine(*this, server, JobLogLine::UnreachableText);
            c.lasterror = QString::fromLatin1(JobLogLine::UnreachableText);
        } else {
            if (item != 0)
                ListView2->setSmallIcon(item, IconMonitoredReachable);
            console.serverreachable = true;
        }
        std::optional<QString> unchecked;
        const Records records = serverRecords(*this, server, &unchecked);
        // A refused name or a file left as it is is no server without services: the log says why none is
        // checked, once a cycle however often Computers lists the server.
        if (unchecked && !toldUnchecked.contains(server)) {
            toldUnchecked.insert(server);
            globals().console.datapath = Text7->Text();
            JobLogLine::append({server, *unchecked});
        }
        for (std::size_t i = 0; i < records->records.size(); ++i) {
            const ServiceRecord& record = records->records[i];
            takeRecord(record);
            if (console.serverreachable) {
                ansiTexts().take(record.keyName, records->ansiKeys[i]);
                monitorservice(c.checkservicekey);
            }
            if (programended)
                return;
        }
    }
}

void Form1::monitorservice(QString service)
{
    CheckContext& c = globals().check;
    const QString server = c.checkserver;

    const std::string& serverAnsi = ansiTexts().server(server);
    const std::string& serviceAnsi = ansiTexts().key(service);
    const StateQuery q = queryState(serverAnsi, serviceAnsi);
    if (!q.ok) {
        const char* text = q.failedCall == 1   ? JobLogLine::OpenManagerFailed
                           : q.failedCall == 2 ? JobLogLine::OpenServiceFailed
                                               : JobLogLine::QueryStatusFailed;
        const QString error = QString::fromLatin1(text) + QString::number(q.error);
        appendCheckLine(*this, {server, service, error});
        c.lasterror = error;
        return;
    }

    const QString state = StateText(q.state);
    c.checkstate = state;
    // A line that cannot be written does not hide the failure: the pop-up and the actions still follow.
    const bool running = state == QLatin1String(Running);
    qint64 logSize = -1;
    appendCheckLine(
        *this,
        {std::string_view(serverAnsi), std::string_view(serviceAnsi), std::string_view(AnsiTexts::state(q.state))},
        running ? nullptr : &logSize);
    if (running)
        return;

    const ContextKeeper keeper;
    const Slots slotTexts = currentSlots();

    if (const std::optional<qint64> size = colourLogSize(*this, logSize)) {
        Form4::get().Label3->setText(QStringLiteral("Current Logfilesize :  ") + QString::number(*size) +
                                     QStringLiteral("  Bytes"));
    }

    letMessagesRun(keeper);
    if (programended)
        return;
    if (globals().settings.autopopup)
        Form4::get().Show();
    letMessagesRun(keeper);
    if (programended)
        return;

    {
        const std::int64_t now = DateText::now();
        const QString date = DateText::date(now);
        const QString time = DateText::time(now);
        appendFailureText(date, time, server, {service, state, slotTexts[0]});
        addFailureRow(date, time, server, service, state, ServiceRecord::actionColumn(slotTexts), true);
    }

    // Each slot goes through every test; an action that fails does not keep the next slots from running.
    // After an action the check takes its context back; a way out taken meanwhile ends it.
    const auto afterAction = [&] {
        keeper.restoreAfterAction();
        return !programended;
    };
    for (const QString& slot : slotTexts) {
        if (slot.isEmpty())
            continue;
        if (isWholeSlot(slot, actiontext::Alert)) {
            subalert();
            if (!afterAction())
                return;
        }
        if (isWholeSlot(slot, actiontext::RestartService)) {
            subrestart(server, service);
            if (!afterAction())
                return;
        }
        if (slotBegins(slot, "Send Email To:")) {
            c.emailrecipient = slot.mid(14, 125);
            if (globals().mail.usesmtp) {
                if (checkLinks().sendemail)
                    checkLinks().sendemail(c.emailrecipient);
                else
                    Form7::get().sendemail(c.emailrecipient);
            } else {
                subemail(c.emailrecipient);
            }
            if (!afterAction())
                return;
        }
        if (slotBegins(slot, actiontext::StartProgram)) {
            substartprogram(slot.mid(15, 255));
            if (!afterAction())
                return;
        }
        if (slotBegins(slot, actiontext::NetSend)) {
            c.netsendtarget = slot.mid(20, 255);
            SendNetMessage(c.netsendtarget);
            if (!afterAction())
                return;
        }
        if (slotBegins(slot, actiontext::PlaySound)) {
            playwav(slot.mid(12, 255));
            if (!afterAction())
                return;
        }
    }
}

void Form1::Command9_Click()
{
    // A click while a traversal runs is ignored.
    if (TraversalGuard::running())
        return;
    ConsoleState& console = globals().console;
    const QString computers = dataFile(*this, datafile::Computers);
    bool configured = TextFiles::exists(computers);
    if (configured) {
        const LinesRead first = TextFiles::readLines(computers, 1);
        configured = !first.lines.isEmpty() && !first.lines[0].isEmpty();
    }
    if (!configured) {
        pf().ui.msg->MsgBox(QString::fromLatin1(NoServicesText), platform::mb::Exclamation, QStringLiteral("Wardline"));
        console.checknowrunning = false;
        return;
    }

    // The report window is loaded for its timer; its cycle pauses for the traversal and then goes on as it was.
    Form9::get();
    if (programended)
        return;
    WindowTimer* reportTimer = checkLinks().reportTimer;
    const bool reportTimerWasOn = reportTimer && reportTimer->Enabled();
    if (reportTimer)
        reportTimer->setEnabled(false);

    console.checknowrunning = true;
    triggerimmediate();
    console.checknowrunning = false;

    if (WindowTimer* timer = checkLinks().reportTimer)
        timer->setEnabled(reportTimerWasOn);
}

void Form1::triggerimmediate()
{
    // A report pass that meets a running traversal is skipped; its window tries again at its next tick.
    if (TraversalGuard::running())
        return;
    TraversalGuard guard;
    const RecordsScope recordsScope;

    if (globals().console.checknowrunning) {
        Form4& popup = Form4::get();
        popup.Label2->setText(QString::fromLatin1(AllServicesCaption));
        popup.Text1->setText(QString());
        popup.ListView1->clearRows();
    }

    const QString computers = dataFile(*this, datafile::Computers);
    const bool configured = TextFiles::exists(computers);
    const QStringList servers = configured ? monitoredServers(computers) : QStringList();
    refillMonitored(servers);
    if (programended)
        return;
    colourLogSize(*this);
    if (!configured)
        return;

    CheckContext& c = globals().check;
    for (const QString& server : servers) {
        c.checkserver = server;
        const Records records = serverRecords(*this, server);
        for (std::size_t i = 0; i < records->records.size(); ++i) {
            const ServiceRecord& record = records->records[i];
            takeRecord(record);
            ansiTexts().take(record.keyName, records->ansiKeys[i]);
            monitorimmediate(c.checkservicekey);
            if (programended)
                return;
        }
    }
}

void Form1::monitorimmediate(QString service)
{
    setReportPointer(pointer::Hourglass);
    setMousePointer(pointer::Hourglass);
    ensureJobsLog(*this);

    CheckContext& c = globals().check;
    const QString server = c.checkserver;
    pingserver(server);
    const bool answered = globals().console.lastpingresult.startsWith(u'0');
    if (const int item = ListView2->findItem(server)) {
        const int icon = ListView2->smallIcon(item);
        if (!answered && icon == IconMonitoredReachable)
            ListView2->setSmallIcon(item, IconMonitoredUnreachable);
        else if (!answered && icon == IconReachable)
            ListView2->setSmallIcon(item, IconUnreachable);
        else if (answered && icon == IconMonitoredUnreachable)
            ListView2->setSmallIcon(item, IconMonitoredReachable);
        else if (answered && icon == IconUnreachable)
            ListView2->setSmallIcon(item, IconReachable);
    }

    bool ok = false;
    QString state;
    if (answered) {
        const StateQuery q = queryState(ansiTexts().server(server), ansiTexts().key(service));
        if (q.ok) {
            ok = true;
            state = StateText(q.state);
        } else {
            const char* text = q.failedCall == 1   ? ImmediateOpenManagerFailed
                               : q.failedCall == 2 ? ImmediateOpenServiceFailed
                                                   : ImmediateQueryStatusFailed;
            c.lasterror = QString::fromLatin1(text) + QString::number(q.error);
        }
    }

    const ContextKeeper keeper;
    const QString actions = ServiceRecord::actionColumn(currentSlots());
    const QString shownState = ok ? state : answered ? c.lasterror : QString::fromLatin1(ServerNotAvailable);

    if (globals().console.checknowrunning) {
        letMessagesRun(keeper);
        if (programended)
            return;
        Form4::get().Show();
        letMessagesRun(keeper);
        if (programended)
            return;
        const std::int64_t now = DateText::now();
        const QString date = DateText::date(now);
        const QString time = DateText::time(now);
        Form4::get().Label1->setText(QString::fromLatin1(IntervalInTurn));
        appendFailureText(date, time, server, {service, state});
        addFailureRow(date, time, server, service, shownState, actions, !(ok && state == QLatin1String(Running)));
    }

    const SettingsValues& s = globals().settings;
    if (globals().report.reportactive) {
        if (ok) {
            const bool running = state == QLatin1String(Running);
            if (running && s.reportrunning)
                addReportRow(server, service, shownState, actions, Green);
            else if (!running && s.reportnotrunning)
                addReportRow(server, service, shownState, actions, Red);
        } else if (s.reporterrors) {
            addReportRow(server, service, shownState, actions, Red);
        }
    }

    setMousePointer(pointer::Default);
    setReportPointer(pointer::Default);
}

} // namespace wl
