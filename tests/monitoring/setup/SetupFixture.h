#pragma once

// The program with servers in its servers pane, for the tests of the setup windows: opening the setup window
// for a server, choosing services in it and composing actions as the user does.

#include "monitoring/Form10.h"
#include "monitoring/Form2.h"
#include "monitoring/Form3.h"
#include "monitoring/MonitoringFixture.h"

#include <QTest>

namespace wl::testing {

// The 16 lines of an empty properties block.
inline QStringList templateLines()
{
    return {"[Properties:]",
            "[Servername / Alias:]",
            "",
            "[IP Address / Subnet:]",
            "",
            "[Role / Priority:]",
            "",
            "[Location / Department:]",
            "",
            "[Responsibles / Contact:]",
            "",
            "[Action list for monitoring staff]",
            "",
            "[Remarks / Comments:]",
            "",
            "[EOF]"};
}

// Real input: a mouse click on the row of a list view showing this text, on a row of a list box or on a button,
// and a key pressed in a widget.
inline void mouseOn(ListView* view, const QString& text, Qt::MouseButton button = Qt::LeftButton)
{
    const int row = view->findItem(text);
    ASSERT_NE(row, 0) << text.toStdString();
    QTreeWidgetItem* item = view->topLevelItem(row - 1);
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), button, {}, view->visualItemRect(item).center());
}

inline void mouseOn(ListBox* list, int row)
{
    ASSERT_LT(row, list->ListCount());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

inline void mouseOn(QPushButton* button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void press(QWidget* widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
}

class SetupFixture : public MonitoringFixture {
protected:
    static constexpr char SelectService[] = "Please select a Service!        ";
    static constexpr char ItemExists[] = "Item already exists          ";
    static constexpr char NoServicesListed[] = "No Services listed!        ";
    static constexpr char Hint[] = "Select service to be monitored";

    // Starts the program with the servers in the pane; a server listed in `monitored` also in Computers.
    Form1& startWithPane(const QStringList& servers = {"SRV-A", "SRV-B", "SRV-DOWN"}, const QStringList& monitored = {})
    {
        QByteArray list;
        for (const QString& s : servers)
            list += s.toLatin1() + (monitored.contains(s) ? "\tmonitored\r\n" : "\r\n");
        writeFile("Computerlist", list);
        if (!monitored.isEmpty())
            writeFile("Computers", lines(monitored));
        return start();
    }

public:
    // Selects the server in the servers pane, as a click does.
    static void selectServer(const QString& server)
    {
        Form1& f = Form1::get();
        const int item = f.ListView2->findItem(server);
        ASSERT_NE(item, 0) << server.toStdString();
        f.ListView2->selectItem(item);
        f.ListView2_Click();
    }

    // Selects the server and presses "Service &Monitor...".
    static Form2& openFor(const QString& server)
    {
        selectServer(server);
        Form1::get().Command7_Click();
        return Form2::get();
    }

protected:
    // Clicks the service with this display name in the setup window's services list.
    static void choose(const QString& displayName)
    {
        Form2& s = Form2::get();
        const int row = s.ListView1->findItem(displayName);
        ASSERT_NE(row, 0) << displayName.toStdString();
        s.ListView1->selectItem(row);
        s.ListView1_Click();
    }

    // Clicks row r (0-based) of a list box.
    static void click(ListBox* list, int row) { list->setListIndex(row); }


    // The rows of a list box.
    static QStringList rows(const ListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }

    // Adds the service through "&Add    -->" with the given actions and the Setup Alert window's OK.
    void addWatched(const QString& displayName, const QStringList& actions)
    {
        choose(displayName);
        Form2::get().Command1_Click();
        Form3& alert = Form3::get();
        ASSERT_TRUE(alert.isVisible());
        for (const QString& a : actions)
            alert.List1->AddItem(a);
        alert.Command1_Click();
    }

    // A file's lines, each having ended in CR LF.
    QStringList fileLines(const QString& name) const
    {
        QStringList out = QString::fromLatin1(readFile(name)).split("\r\n");
        EXPECT_EQ(out.last(), QString()) << "the last line has no CR LF";
        out.removeLast();
        return out;
    }
};

} // namespace wl::testing
