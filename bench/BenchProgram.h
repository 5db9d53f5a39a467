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
#include <functional>
#include <memory>

namespace bench {

class BenchProgram {
public:
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    QString folder() const { return m_folder; }
    wl::platform::SimulatedPlatform& sim() { return *m_sim; }
    wl::platform::TestPlatform& testPlatform() { return m_tp; }

protected:
    // In a temporary folder of its own, or in the folder given.
    explicit BenchProgram(const QString& folder = {}) : m_folder(folder.isEmpty() ? m_dir.path() : folder)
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

    // Starts the program (its load runs start-up) in folder() on the network; every box is answered. adjust
    // may put services of its own in place of the network's before the program starts.
    wl::Form1& start(const wl::platform::NetworkDescription& network,
                     const std::function<void(wl::platform::SystemServices&)>& adjust = {})
    {
        wl::DataFolder::setProgramFolder(folder());
        m_sim = std::make_unique<wl::platform::SimulatedPlatform>(network, m_tp.clock());
        wl::platform::SystemServices services;
        m_sim->fill(services);
        if (adjust)
            adjust(services);
        m_tp.setSystem(services);
        m_tp.msg().answerAll();
        wl::Form1::setEndHandler([] {});
        return wl::Form1::get();
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    wl::platform::TestPlatform m_tp;
    std::unique_ptr<wl::platform::SimulatedPlatform> m_sim;
};

} // namespace bench
