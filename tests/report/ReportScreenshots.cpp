// Not a test: shows the report window after a few passes, the filter and the automatic-export windows, and
// saves a picture of each. Run under a display (xvfb-run) to refresh the pictures in docs/.

#include "ReportFixture.h"

#include "report/Form11.h"
#include "report/Form6.h"

#include <QApplication>

namespace wl::testing {
namespace {

class ReportScreenshots : public ReportFixture {
protected:
    static void save(QWidget& w, const char* name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(w.grab().save(QString(WARDLINE_DOCS_DIR "/") + name));
    }
};

TEST_F(ReportScreenshots, Windows)
{
    startWatching();
    Form9& r = showReport();
    tp().timers().runFor(5 * Minute);
    r.ListView1->selectItem(2);
    r.mnuaknowledge_Click();
    r.ListView1->selectItem(7);
    save(r, "report-window.png");

    r.mnufilter_Click();
    save(Form6::get(), "report-filter.png");

    globals().settings.autoexport = true;
    // A path of its own, not the run's temporary folder, so that the picture stays the same from run to run.
    globals().settings.autoexportpath = QStringLiteral("/home/operator/wardline/AutoExport.txt");
    r.mnuautomate_Click();
    save(Form11::get(), "report-automate.png");
}

} // namespace
} // namespace wl::testing
