#pragma once

// The program fixture for the main window's own tests: ending the program is recorded instead of ending
// the test, every service-manager call goes through a ScriptedScm, and no test may leave a handle open.

#include "services/ScriptedScm.h"
#include "support/ProgramFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace wl::test {

using platform::mb::Cancel;
using platform::mb::No;
using platform::mb::OK;
using platform::mb::Yes;

// A Settings file: line 1 the pop-up option, lines 12 and 13 the main window's position, the other Booleans
// True and the end marker.
inline QByteArray settingsFile(const char* autopopup, const char* left, const char* top)
{
    QByteArray out;
    for (int line = 1; line <= 20; ++line) {
        if (line == 1)
            out += autopopup;
        else if (line <= 7 || line == 16 || line == 17)
            out += "True";
        else if (line == 12)
            out += left;
        else if (line == 13)
            out += top;
        else if (line == 20)
            out += "eof";
        out += "\r\n";
    }
    return out;
}

// Whether the screen holds the whole window at a stored place (twips), with a frame the window manager may
// add: only then is the place kept as it is; otherwise the window is brought onto the screen.
inline bool screenHoldsAt(const QWidget& window, int leftTwips, int topTwips)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return area.contains(
        QRect(leftTwips / TwipsPerPixel, topTwips / TwipsPerPixel, window.width() + 10, window.height() + 40));
}

class ConsoleFixture : public wl::testing::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        Form1::setEndHandler([this] { ++m_endings; });
        installScm();
    }

    void TearDown() override
    {
        EXPECT_EQ(sim().openHandleCount(), 0u);
        ProgramFixture::TearDown();
        Form1::setEndHandler({});
        m_scm.reset();
    }

    // Replaces the simulated network, keeping the scripted manager in front of it.
    void useNetwork(const wl::testing::NetworkDescription& network)
    {
        setNetwork(network);
        installScm();
    }

    ScriptedScm& scm() { return *m_scm; }
    int endings() const { return m_endings; }

    // Lines joined, each followed by CR LF.
    static QByteArray lines(std::initializer_list<const char*> texts)
    {
        QByteArray out;
        for (const char* t : texts)
            out += QByteArray(t) + "\r\n";
        return out;
    }

private:
    void installScm()
    {
        m_scm = std::make_unique<ScriptedScm>(sim().scm());
        platform::SystemServices services;
        services.scm = m_scm.get();
        tp().setSystem(services);
    }

    std::unique_ptr<ScriptedScm> m_scm;
    int m_endings = 0;
};

} // namespace wl::test
