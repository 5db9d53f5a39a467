#pragma once

// The program in its own folder with two monitored servers for the report tests: SRV-A watches a running and
// a stopped service, SRV-B two running ones, so that one report pass with every filter on lists four rows.

#include "monitoring/MonitoringFixture.h"
#include "report/Form9.h"

namespace wl::testing {

inline const QString NoServicesText =
    "There are no Services to be monitored,  please configure Services to be monitored !    ";
inline const QString SaveBeforeClosing = "Do you want to save the contents before closing  ?       ";
inline const QString SaveBeforeClearing = "Do you want to save the contents before clearing ?       ";

class ReportFixture : public MonitoringFixture {
protected:
    static constexpr int RowsPerPass = 4;
    static constexpr std::int64_t Minute = 60 * 1000;

    // Starts the program, then watches the services, so that start-up's own cycle checks nothing.
    Form1& startWatching()
    {
        Form1& f = startThenConfigure({{"SRV-A", {"Spooler;Spooler;;;;;;", "Dfs;Dfs;Alert;;;;;"}},
                                       {"SRV-B", {"Spooler;Spooler;;;;;;", "W3SVC;W3SVC;;;;;;"}}});
        globals().settings.autopopup = false;
        return f;
    }

    // Automatic export on, to the file of the data folder, at the count.
    void exportAutomatically(const QString& name, int count)
    {
        SettingsValues& s = globals().settings;
        s.autoexport = true;
        s.autoexportcount.setNumber(count);
        s.autoexportpath = filePath(name);
    }

    // Loads the report window (its load runs one pass) and shows it.
    Form9& showReport()
    {
        Form9& r = Form9::get();
        r.Show();
        return r;
    }

    // The rows of the report as "computer|service|state".
    static QStringList rows(const Form9& r)
    {
        QStringList out;
        for (int row = 1; row <= r.ListView1->count(); ++row)
            out << r.ListView1->subItem(row, 2) + "|" + r.ListView1->subItem(row, 3) + "|" +
                       r.ListView1->subItem(row, 4);
        return out;
    }

    // The lines of a file, each having ended in CR LF.
    QStringList fileLines(const QString& name) const
    {
        QStringList out = QString::fromLatin1(readFile(name)).split("\r\n");
        EXPECT_EQ(out.last(), QString()) << "the last line has no CR LF";
        out.removeLast();
        return out;
    }
};

} // namespace wl::testing
