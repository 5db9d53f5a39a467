#pragma once

// The program started in its own folder, with the job log's growth from a marked point on.

#include "support/ProgramFixture.h"

#include <QStringList>

namespace wl::testing {

class AlertsFixture : public ProgramFixture {
protected:
    // Starts the program and marks the job log as it stands then.
    Form1& start()
    {
        Form1& main = startProgram();
        if (!fileExists("Jobs.log"))
            writeFile("Jobs.log", "");
        markLog();
        return main;
    }

    void markLog() { m_logMark = readFile("Jobs.log").size(); }

    // The lines appended to the job log since the mark, each having ended in CR LF.
    QStringList newLogLines() const
    {
        const QByteArray tail = readFile("Jobs.log").mid(m_logMark);
        QStringList lines = QString::fromLatin1(tail).split("\r\n");
        EXPECT_EQ(lines.last(), QString()) << "the last line has no CR LF";
        lines.removeLast();
        return lines;
    }

private:
    qsizetype m_logMark = 0;
};

} // namespace wl::testing
