#pragma once

// The monitoring setup window: the services of one server, the watched ones with their five action slots,
// and the scan interval. Two of its controls are shared state of the whole program: the interval label
// (the live scan interval) and the hidden list of monitored servers.

#include "common/Form.h"
#include "common/ListBox.h"
#include "common/ListView.h"
#include "monitoring/IntervalLabel.h"
#include "monitoring/IntervalSpinner.h"

#include <QLabel>

namespace wl {

class Form2 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    Form2();
    ~Form2() override;
    static Form2& get() { return DefaultInstance<Form2>::get(); }

    // ---- Controls -------------------------------------------------------------------------------------
    QLabel* Label2;           // "Check Service State every ... Minutes."
    IntervalLabel* Label5;    // the live scan interval in minutes
    IntervalSpinner* VScroll1; // minus the interval
    QLabel* Label7;           // "Selected Server:"
    QLabel* Label6;           // the server being edited
    QLabel* Label1;           // services caption
    ListView* ListView1;      // the server's services
    QLabel* Label4;           // "Actions if Service fails :"
    ListBox* List7;           // the action list
    // Hidden lists.
    ListBox* List1; // display names parallel to ListView1
    ListBox* List3; // the monitored servers, one per Computers line

    // ---- Handlers -------------------------------------------------------------------------------------
    void VScroll1_Change();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void buildWindow();
};

} // namespace wl
