#pragma once
// The program of a benchmark: started in a temporary folder of its own on a simulated network, on the
// scripted platform, and ended without leaving state for the next.

#include "common/DataFolder.h"
#include "common/Form.h"
#include "common/Globals.h"
#include "console/Form1.h"
#include "platform/scripted/TestPlatform.h"
#include "platform/sim/SimulatedPlatform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>

namespace bench {

class BenchProgram {
public:
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    QString folder() const { return m_dir.path(); }
    wl::platform::SimulatedPlatform& sim() { return *m_sim; }

protected:
    BenchProgram()
    {
        wl::resetGlobals();
        QLocale::setDefault(QLocale::c());
    }

    ~BenchProgram()
    {
        wl::destroyAllDefaultInstances();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wl::Form1::setEndHandler({});
        wl::DataFolder::setProgramFolder(QString());
        wl::resetGlobals();
    }

    // Starts the program (its load runs start-up) in folder() on the network; every box is answered.
    wl::Form1& start(const wl::platform::NetworkDescription& network)
    {
        wl::DataFolder::setProgramFolder(folder());
        m_sim = std::make_unique<wl::platform::SimulatedPlatform>(network, m_tp.clock());
        wl::platform::SystemServices services;
        m_sim->fill(services);
        m_tp.setSystem(services);
        m_tp.msg().answerAll();
        wl::Form1::setEndHandler([] {});
        return wl::Form1::get();
    }

private:
    QTemporaryDir m_dir;
    wl::platform::TestPlatform m_tp;
    std::unique_ptr<wl::platform::SimulatedPlatform> m_sim;
};

} // namespace bench
