/*
 * Builds the description of a small Windows network in memory: a local station, four servers and a
 * storage appliance. The builders put their computers together from service() and computer(), and
 * the servers start from one shared base list that with() extends. demoNetwork() settles the local
 * name first, collects the computers, removes a server whose name clashes with the local one, and
 * then fills in the messenger names and mail profiles. No state is kept between calls, so the
 * result depends on the given name alone.
 */
#include "platform/sim/DemoNetwork.h"

#include "platform/sim/SimNames.h"

#include <algorithm>

namespace wl::platform {

namespace {

using namespace win32;

constexpr std::uint32_t stopped = SERVICE_STOPPED;
constexpr std::uint32_t running = SERVICE_RUNNING;
constexpr std::uint32_t automatic = SERVICE_AUTO_START;
constexpr std::uint32_t manual = SERVICE_DEMAND_START;
constexpr std::uint32_t disabled = SERVICE_DISABLED;

// The trailing defaults suit a plain service: no dependencies, the LocalSystem account and no stop
// by itself. Arguments go by position, so an entry that sets an account or a stop time must also
// spell out the dependency list, even an empty one.
ServiceDescription service(std::string name, std::string display, std::uint32_t state, std::uint32_t startType,
                           std::string path, std::vector<std::string> dependsOn = {},
                           std::string account = "LocalSystem", std::uint32_t stopsAfterSeconds = 0)
{
    ServiceDescription s;
    s.name = std::move(name);
    s.displayName = std::move(display);
    s.state = state;
    s.startType = startType;
    s.account = std::move(account);
    s.path = std::move(path);
    s.dependsOn = std::move(dependsOn);
    s.stopsAfterSeconds = stopsAfterSeconds;
    return s;
}

// The flags reachable, manager and requiresSession keep the defaults of ComputerDescription (true,
// true, false). A builder that needs another value sets it on the returned object.
ComputerDescription computer(std::string name, std::string address, std::vector<ServiceDescription> services)
{
    ComputerDescription c;
    c.name = std::move(name);
    c.address = std::move(address);
    c.services = std::move(services);
    return c;
}

// The services every Windows 2000 server runs.
std::vector<ServiceDescription> baseServices()
{
    return {
        service("EventLog", "Event Log", running, automatic, "C:\\WINNT\\system32\\services.exe"),
        service("RpcSs", "Remote Procedure Call (RPC)", running, automatic, "C:\\WINNT\\system32\\svchost -k rpcss"),
        service("LanmanWorkstation", "Workstation", running, automatic, "C:\\WINNT\\System32\\services.exe"),
        service("LanmanServer", "Server", running, automatic, "C:\\WINNT\\System32\\services.exe"),
    };
}

// The base services come first and the extra ones follow in their given order. A key name must not
// stand in both lists: the network file's reader refuses a computer with two services of the same
// name.
std::vector<ServiceDescription> with(std::vector<ServiceDescription> services, std::vector<ServiceDescription> more)
{
    services.insert(services.end(), more.begin(), more.end());
    return services;
}

// The one builder that takes its name from the caller; the address is the loopback one, whatever
// the name. Its list also holds the network's one disabled service, Alerter, whose dependency
// LanmanWorkstation is running.
ComputerDescription localStation(const std::string& name)
{
    return computer(
        name, "127.0.0.1",
        {
            service("EventLog", "Event Log", running, automatic, "C:\\WINDOWS\\system32\\services.exe"),
            service("RpcSs", "Remote Procedure Call (RPC)", running, automatic,
                    "C:\\WINDOWS\\system32\\svchost -k rpcss"),
            service("LanmanWorkstation", "Workstation", running, automatic,
                    "C:\\WINDOWS\\system32\\svchost.exe -k netsvcs"),
            service("Messenger", "Messenger", running, automatic, "C:\\WINDOWS\\system32\\svchost.exe -k netsvcs",
                    {"LanmanWorkstation"}),
            service("Spooler", "Print Spooler", running, automatic, "C:\\WINDOWS\\system32\\spoolsv.exe", {"RpcSs"}),
            service("Schedule", "Task Scheduler", running, automatic, "C:\\WINDOWS\\System32\\svchost.exe -k netsvcs",
                    {"RpcSs"}),
            service("W32Time", "Windows Time", stopped, manual, "C:\\WINDOWS\\System32\\svchost.exe -k netsvcs"),
            service("Alerter", "Alerter", stopped, disabled, "C:\\WINDOWS\\System32\\svchost.exe -k LocalService",
                    {"LanmanWorkstation"}, "NT AUTHORITY\\LocalService"),
        });
}

// Browser runs on top of LanmanWorkstation and LanmanServer from the base list, so both have a
// running dependent here. Dfs names the same two but is stopped.
ComputerDescription fileServer()
{
    return computer(
        "SRV-FILE01", "10.20.0.11",
        with(baseServices(),
             {
                 service("Spooler", "Print Spooler", running, automatic, "C:\\WINNT\\system32\\spoolsv.exe", {"RpcSs"}),
                 service("Browser", "Computer Browser", running, automatic, "C:\\WINNT\\System32\\services.exe",
                         {"LanmanWorkstation", "LanmanServer"}),
                 service("Dfs", "Distributed File System", stopped, manual, "C:\\WINNT\\System32\\Dfssvc.exe",
                         {"LanmanWorkstation", "LanmanServer"}),
                 service("LmHosts", "TCP/IP NetBIOS Helper Service", running, automatic,
                         "C:\\WINNT\\System32\\services.exe"),
             }));
}

// The lists name direct dependencies, and the chains arise from them: SMTPSVC needs IISADMIN,
// which needs RpcSs; the information store and the MTA need MSExchangeSA, which needs RpcSs and
// both Lanman services. A name in such a list must be the key name of a service of this same
// computer, not its display name.
ComputerDescription mailServer()
{
    const std::string exchange = "C:\\Program Files\\Exchsrvr\\bin\\";
    return computer(
        "SRV-MAIL01", "10.20.0.21",
        with(baseServices(), {
                                 service("IISADMIN", "IIS Admin Service", running, automatic,
                                         "C:\\WINNT\\System32\\inetsrv\\inetinfo.exe", {"RpcSs"}),
                                 service("SMTPSVC", "Simple Mail Transport Protocol (SMTP)", running, automatic,
                                         "C:\\WINNT\\System32\\inetsrv\\inetinfo.exe", {"IISADMIN"}),
                                 service("MSExchangeSA", "Microsoft Exchange System Attendant", running, automatic,
                                         exchange + "mad.exe", {"RpcSs", "LanmanServer", "LanmanWorkstation"}),
                                 service("MSExchangeIS", "Microsoft Exchange Information Store", running, automatic,
                                         exchange + "store.exe", {"MSExchangeSA"}),
                                 // Leaks until it falls over, four minutes after each start.
                                 service("MSExchangeMTA", "Microsoft Exchange MTA Stacks", running, automatic,
                                         exchange + "emsmta.exe", {"MSExchangeSA"}, "LocalSystem", 240),
                             }));
}

// The two SQL services run under a domain account instead of LocalSystem, and SQLSERVERAGENT
// depends on MSSQLSERVER. MSSQLSERVER itself has no dependencies, but its empty list has to be
// written to reach the account argument.
ComputerDescription databaseServer()
{
    const std::string sql = "C:\\PROGRA~1\\MICROS~3\\MSSQL\\binn\\";
    ComputerDescription c =
        computer("SRV-DB01", "10.20.0.31",
                 with(baseServices(), {
                                          service("MSSQLSERVER", "MSSQLSERVER", running, automatic,
                                                  sql + "sqlservr.exe", {}, "WARDNET\\sqlservice"),
                                          service("SQLSERVERAGENT", "SQLSERVERAGENT", running, automatic,
                                                  sql + "sqlagent.exe", {"MSSQLSERVER"}, "WARDNET\\sqlservice"),
                                          service("MSDTC", "Distributed Transaction Coordinator", stopped, manual,
                                                  "C:\\WINNT\\System32\\msdtc.exe", {"RpcSs"}),
                                      }));
    c.requiresSession = true;
    return c;
}

// The services are described in full although the computer does not answer: reachable is a field
// of its own, and the list stays in the description whatever its value.
ComputerDescription unreachableWebServer()
{
    ComputerDescription c =
        computer("SRV-WEB02", "10.20.0.42",
                 with(baseServices(), {
                                          service("IISADMIN", "IIS Admin Service", running, automatic,
                                                  "C:\\WINNT\\System32\\inetsrv\\inetinfo.exe", {"RpcSs"}),
                                          service("W3SVC", "World Wide Web Publishing Service", running, automatic,
                                                  "C:\\WINNT\\System32\\inetsrv\\inetinfo.exe", {"IISADMIN"}),
                                      }));
    c.reachable = false;
    return c;
}

// A storage appliance: it answers pings but has no service control manager.
ComputerDescription storageAppliance()
{
    ComputerDescription c = computer("NAS-STORE01", "10.20.0.60", {});
    c.manager = false;
    return c;
}

} // namespace

NetworkDescription demoNetwork(const std::string& localComputer)
{
    NetworkDescription network;
    // The name is settled before anything else because the local station, the clash search and the
    // messenger names must agree on it.
    network.localComputer = localComputer.empty() ? "WARDSTATION" : localComputer;
    // The local station must stay first: the search below starts at the second entry and would
    // otherwise find the station itself.
    network.computers = {localStation(network.localComputer),
                         fileServer(),
                         mailServer(),
                         databaseServer(),
                         unreachableWebServer(),
                         storageAppliance()};
    // A host named like one of the servers is that server: the local station takes its place.
    const auto clash = std::find_if(network.computers.begin() + 1, network.computers.end(),
                                    [&](const auto& c) { return SimNames::equal(c.name, network.localComputer); });
    if (clash != network.computers.end())
        network.computers.erase(clash);
    network.messengerNames = {"OPERATOR", network.localComputer, "ADMIN"};
    network.mapiProfiles = {"Operations"};
    return network;
}

} // namespace wl::platform
