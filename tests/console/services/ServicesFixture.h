#pragma once

// The main window started on a network with every kind of server the services pane meets, its servers
// pane listing them, and a current server chosen.

#include "startup/ConsoleFixture.h"

#include "monitoring/Form2.h"
#include "platform/Win32Types.h"

#include <QStringList>

namespace wl::test {

inline wl::testing::NetworkDescription servicesNetwork()
{
    using wl::testing::computer;
    using wl::testing::service;
    wl::testing::NetworkDescription n = wl::testing::smallNetwork();
    // SRV-FILE01: Browser -> LanmanServer -> RPCSS, and Dfs stopped.
    auto secure = computer("SRV-SECURE", {service("Schedule")});
    secure.requiresSession = true;
    auto nomgr = computer("SRV-NOMGR", {service("Spooler")});
    nomgr.manager = false;
    auto idle = computer("SRV-IDLE", {service("Fax", win32::SERVICE_STOPPED)});
    auto one = computer("SRV-ONE", {service("W3SVC")});
    int host = 1;
    for (auto* c : {&secure, &nomgr, &idle, &one}) {
        c->address = "10.30.0." + std::to_string(host++);
        n.computers.push_back(*c);
    }
    return n;
}

class ServicesFixture : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        useNetwork(servicesNetwork());
    }

    // Starts the program with these servers in the pane and makes `current` the current server.
    Form1& startOn(const QString& current,
                   std::initializer_list<const char*> pane = {"SRV-FILE01", "SRV-DOWN", "SRV-SECURE", "SRV-NOMGR",
                                                              "SRV-IDLE", "SRV-ONE"})
    {
        writeFile("Computerlist", lines(pane));
        Form1& f = startProgram();
        f.Text1->setText(current);
        // What a listing or a details call of that server leaves.
        globals().console.currentserver = current;
        scm().clearCalls();
        return f;
    }

    static QStringList rows(const ListView& view)
    {
        QStringList out;
        for (int i = 1; i <= view.count(); ++i)
            out << view.text(i) + "|" + QString::number(view.smallIcon(i));
        return out;
    }

    static QStringList entries(const ListBox& list)
    {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i)
            out << list.List(i);
        return out;
    }

    static QStringList details(const Form1& f)
    {
        return {f.Text3->Text(), f.Text4->Text(), f.Text5->Text(), f.Text6->Text(), f.Text2->Text()};
    }

    // Clicks a services-pane row as the user does: mouse-down, then click.
    static void clickRow(Form1& f, int row)
    {
        f.ListView1->selectItem(row);
        f.ListView1_MouseDown(1, 0, 0, 0);
        f.ListView1_Click();
    }

    // Messages titled "Wardline" with the given style.
    void expectBox(const QString& prompt, int answer = OK) { tp().msg().expect(prompt, answer); }
    void expectStyles(std::initializer_list<int> styles)
    {
        const auto& boxes = tp().msg().boxes();
        ASSERT_EQ(boxes.size(), styles.size());
        std::size_t i = 0;
        for (int style : styles) {
            EXPECT_EQ(boxes[i].style, style) << boxes[i].prompt.toStdString();
            ++i;
        }
    }
};

} // namespace wl::test
