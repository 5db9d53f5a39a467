#pragma once

// The failed-services pop-up: the checks add a row per failed (or, for a manual check, per watched) service,
// set its labels and show it; from a row the user goes back to the service in the main window.

#include "common/Form.h"
#include "common/Label.h"
#include "common/ListView.h"
#include "common/TextBox.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <cstdint>

namespace wl {

class Form4 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form4)

public:
    Form4();
    ~Form4() override;
    static Form4& get() { return DefaultInstance<Form4>::get(); }

    // Job-log size above which the size label turns red.
    static constexpr std::int64_t LogSizeLimit = 3000000;
    static QColor red() { return QColor(255, 0, 0); }
    static QColor buttonFace();
    // Red above LogSizeLimit bytes, the button-face colour otherwise.
    static QColor logSizeColor(std::int64_t bytes);

    // ---- Controls -------------------------------------------------------------------------------------
    TextBox* Text1;        // hidden failure text, one line per listed service
    QLabel* Label1;        // "Next scan at :  ..." or "Interval in turn"
    QLabel* Label2;        // list caption (bold)
    Label* Label3;         // job-log size, changing with every failure
    ListView* ListView1;   // the failure rows
    QCheckBox* Check1;     // ticked: no automatic pop-up
    QPushButton* Command1; // "Cl&ose"
    QPushButton* Command2; // "Cl&ear"
    QPushButton* Command3; // "Reset &Signal"
    QPushButton* Command4; // "&Check Services"
    QMenu* mnuf4context;
    QAction* mnuf4gotoservice; // "Goto service..."

    QColor Label3BackColor() const;
    void setLabel3BackColor(const QColor& color);

    // ---- Handlers -------------------------------------------------------------------------------------
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void ListView1_DblClick();
    void ListView1_MouseDown(int button, int shift, int x, int y);
    void mnuf4gotoservice_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void fitTimeColumns();
    void showCheckOption();
    void savePosition();
    void handOffFailed(int error, const QString& description);

    bool m_timeColumnsFitted = false;
};

} // namespace wl
