// Not a test: shows the e-mail options window and the two test windows and saves pictures of them. Run
// under a display (xvfb-run) to refresh docs/dialog-email-options.png, docs/form7-smtp-test.png and
// docs/form8-outlook-test.png.

#include "alerts/mail/MailFixture.h"

#include "alerts/Dialog.h"
#include "alerts/Form7.h"
#include "alerts/Form8.h"

#include <QApplication>

namespace wl::testing {
namespace {

class MailScreenshots : public MailFixture {
protected:
    static void save(QWidget& window, const char* name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(window.grab().save(QString(WARDLINE_DOCS_DIR "/") + name));
    }
};

TEST_F(MailScreenshots, Windows)
{
    writeFile("SMTPServer", "mail.example.org\r\n25\r\nops@example.org\r\n");
    writeFile("MailProfile", "Operations\r\n");
    start();
    tp().msg().answerAll();
    CheckContext& c = globals().check;
    c.checkserver = "SRV-FILE01";
    c.checkservicekey = "Dfs";
    c.checkstate = "Stopped";
    c.emailrecipient = " admin@example.org";
    globals().results.alertresult = "Alert activated";
    globals().results.restartresult = "Attemp to restart service : Dfs Successfull";
    Dialog::get().refreschmailsettings();

    Dialog& d = Dialog::get();
    d.Show();
    save(d, "dialog-email-options.png");
    d.Hide();

    Form7& f7 = Form7::get();
    f7.Show();
    save(f7, "form7-smtp-test.png");
    f7.Hide();

    Form8& f8 = Form8::get();
    f8.Show();
    save(f8, "form8-outlook-test.png");
}

} // namespace
} // namespace wl::testing
