#pragma once

// The program in its own folder for the monitoring tests: ending is recorded instead of ending the test,
// the service control manager and the ICMP echo go through counting wrappers that can also fail calls,
// dates and times are written in the C locale, and no test may leave a handle open.

#include "alerts/Form4.h"
#include "common/DateText.h"
#include "common/Globals.h"
#include "monitoring/CheckLinks.h"
#include "monitoring/Form2.h"
#include "platform/scripted/ForwardingIcmpEcho.h"
#include "report/Form9.h"
#include "support/ProgramFixture.h"

#include <QLocale>
#include <QStringList>
#include <map>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace wl::testing {

// The service control manager of the simulated network, with the three calls of a check counted and
// failable. A failed call does not reach the manager behind, so it opens nothing.
class FaultyScm final : public platform::IServiceControlManager {
public:
    enum class Call { OpenSCManager, OpenService, QueryServiceStatus };

    explicit FaultyScm(platform::IServiceControlManager& inner) : m_inner(inner) {}

    // Every later call of this kind fails with error (0: goes through again).
    void fail(Call call, std::uint32_t error) { m_faults[call] = error; }
    int count(Call call) const
    {
        const auto it = m_counts.find(call);
        return it == m_counts.end() ? 0 : it->second;
    }

    std::uint32_t OpenSCManagerA(const std::string& machine, std::uint32_t access, platform::ScHandle& manager) override
    {
        if (const std::uint32_t e = counted(Call::OpenSCManager)) {
            manager = 0;
            return e;
        }
        return m_inner.OpenSCManagerA(machine, access, manager);
    }
    std::uint32_t EnumServicesStatusA(platform::ScHandle manager, std::uint32_t type, std::uint32_t state,
                                      std::uint32_t size, std::vector<platform::EnumServiceStatus>& services,
                                      std::uint32_t& needed, std::uint32_t& resume) override
    {
        return m_inner.EnumServicesStatusA(manager, type, state, size, services, needed, resume);
    }
    std::uint32_t OpenServiceA(platform::ScHandle manager, const std::string& name, std::uint32_t access,
                               platform::ScHandle& service) override
    {
        if (const std::uint32_t e = counted(Call::OpenService)) {
            service = 0;
            return e;
        }
        return m_inner.OpenServiceA(manager, name, access, service);
    }
    std::uint32_t QueryServiceStatus(platform::ScHandle service, platform::ServiceStatus& status) override
    {
        if (const std::uint32_t e = counted(Call::QueryServiceStatus))
            return e;
        return m_inner.QueryServiceStatus(service, status);
    }
    std::uint32_t QueryServiceConfigA(platform::ScHandle service, std::uint32_t size,
                                      platform::QueryServiceConfig& config, std::uint32_t& needed) override
    {
        return m_inner.QueryServiceConfigA(service, size, config, needed);
    }
    std::uint32_t StartServiceA(platform::ScHandle service) override { return m_inner.StartServiceA(service); }
    std::uint32_t ControlService(platform::ScHandle service, std::uint32_t control,
                                 platform::ServiceStatus& status) override
    {
        return m_inner.ControlService(service, control, status);
    }
    std::uint32_t EnumDependentServicesA(platform::ScHandle service, std::uint32_t state, std::uint32_t size,
                                         std::vector<platform::EnumServiceStatus>& services,
                                         std::uint32_t& needed) override
    {
        return m_inner.EnumDependentServicesA(service, state, size, services, needed);
    }
    std::uint32_t CloseServiceHandle(platform::ScHandle handle) override { return m_inner.CloseServiceHandle(handle); }

private:
    std::uint32_t counted(Call call)
    {
        ++m_counts[call];
        const auto it = m_faults.find(call);
        return it == m_faults.end() ? 0 : it->second;
    }

    platform::IServiceControlManager& m_inner;
    std::map<Call, std::uint32_t> m_faults;
    std::map<Call, int> m_counts;
};

// The ICMP echo of the simulated network with its echoes counted.
class CountingIcmp final : public platform::ForwardingIcmpEcho {
public:
    using ForwardingIcmpEcho::ForwardingIcmpEcho;
    int echoes() const { return m_echoes; }

    std::uint32_t IcmpSendEcho(platform::IcmpHandle handle, std::uint32_t destination, const std::string& data,
                               platform::IcmpEchoReply& reply, std::uint32_t size, std::uint32_t timeout) override
    {
        ++m_echoes;
        return ForwardingIcmpEcho::IcmpSendEcho(handle, destination, data, reply, size, timeout);
    }

private:
    int m_echoes = 0;
};

// SRV-A with a running, a stopped, a paused service and one in a state outside 1 to 7; SRV-B with two
// running services; SRV-DOWN that does not answer.
inline NetworkDescription monitoringNetwork()
{
    NetworkDescription n;
    n.localComputer = "WARDSTATION";
    n.computers.push_back(computer("WARDSTATION", {service("EventLog")}));
    n.computers.push_back(computer("SRV-A", {service("Spooler"), service("Dfs", win32::SERVICE_STOPPED),
                                             service("Fax", win32::SERVICE_PAUSED), service("Odd", 8)}));
    n.computers.push_back(computer("SRV-B", {service("Spooler"), service("W3SVC")}));
    n.computers.push_back(computer("SRV-DOWN", {service("Spooler")}, false));
    n.messengerNames = {"OPERATOR"};
    n.mapiProfiles = {"Operations"};
    return n;
}

class MonitoringFixture : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        QLocale::setDefault(QLocale::c());
        m_links = checkLinks();
        checkLinks().reportTimer = nullptr;
        checkLinks().reportRows = nullptr;
        Form1::setEndHandler([this] { ++m_endings; });
        useNetwork(monitoringNetwork());
    }

    void TearDown() override
    {
        EXPECT_EQ(sim().openHandleCount(), 0u);
        ProgramFixture::TearDown();
        Form1::setEndHandler({});
        checkLinks() = m_links;
        m_scm.reset();
        m_icmp.reset();
    }

    void useNetwork(const NetworkDescription& network)
    {
        setNetwork(network);
        m_scm = std::make_unique<FaultyScm>(sim().scm());
        m_icmp = std::make_unique<CountingIcmp>(sim().icmp());
        platform::SystemServices services;
        services.scm = m_scm.get();
        services.icmp = m_icmp.get();
        tp().setSystem(services);
    }

    // Computers, a Computerlist marking every server monitored (so that each has a servers-pane item) and a
    // server file per server, holding the given record lines.
    void configure(const std::vector<std::pair<QString, QStringList>>& servers, bool paneItems = true)
    {
        QByteArray computers;
        QByteArray computerlist;
        for (const auto& [server, records] : servers) {
            computers += server.toLatin1() + "\r\n";
            computerlist += server.toLatin1() + "\tmonitored\r\n";
            writeFile(server, lines(records));
        }
        writeFile("Computers", computers);
        if (paneItems)
            writeFile("Computerlist", computerlist);
    }

    // Starts the program with a servers-pane item for each server but nothing monitored yet, so that start-up's
    // first cycle checks nothing; then configures the servers.
    Form1& startThenConfigure(const std::vector<std::pair<QString, QStringList>>& servers)
    {
        QByteArray computerlist;
        for (const auto& entry : servers)
            computerlist += entry.first.toLatin1() + "\tmonitored\r\n";
        writeFile("Computerlist", computerlist);
        Form1& f = start();
        configure(servers, false);
        return f;
    }

    // Starts the program with the pop-up allowed to come up by itself, and marks the job log.
    Form1& start()
    {
        Form1& f = startProgram();
        globals().settings.autopopup = true;
        markLog();
        return f;
    }

    // The report window loaded (its load runs a report pass) and its rows emptied.
    Form9& reportWindow()
    {
        Form9& report = Form9::get();
        report.ListView1->clearRows();
        return report;
    }

    void markLog() { m_logMark = readFile("Jobs.log").size(); }

    // The lines appended to the job log since the mark, each having ended in CR LF.
    QStringList newLogLines() const
    {
        const QByteArray tail = readFile("Jobs.log").mid(m_logMark);
        QStringList out = QString::fromLatin1(tail).split("\r\n");
        EXPECT_EQ(out.last(), QString()) << "the last line has no CR LF";
        out.removeLast();
        return out;
    }

    // The new log lines without their date and time.
    QStringList newLogFields() const
    {
        QStringList out;
        for (const QString& line : newLogLines()) {
            const qsizetype tab = line.indexOf(u'\t');
            out << (tab < 0 ? line : line.mid(tab));
        }
        return out;
    }

    // "date time" of the fake clock now, as the program writes it.
    QString stamp() const
    {
        const std::int64_t now = const_cast<MonitoringFixture*>(this)->tp().clock().localNowMs();
        return DateText::date(now) + " " + DateText::time(now);
    }

    // One row of a list view or the report's list: its text and sub-items joined by "|".
    template <class List>
    static QString rowText(const List& view, int row, int cells)
    {
        QStringList parts{view.text(row)};
        for (int sub = 1; sub < cells; ++sub)
            parts << view.subItem(row, sub);
        return parts.join("|");
    }

    static QByteArray lines(const QStringList& texts)
    {
        QByteArray out;
        for (const QString& t : texts)
            out += t.toLatin1() + "\r\n";
        return out;
    }

    FaultyScm& scm() { return *m_scm; }
    CountingIcmp& icmp() { return *m_icmp; }
    int endings() const { return m_endings; }

private:
    CheckLinks m_links;
    std::unique_ptr<FaultyScm> m_scm;
    std::unique_ptr<CountingIcmp> m_icmp;
    qsizetype m_logMark = 0;
    int m_endings = 0;
};

} // namespace wl::testing
