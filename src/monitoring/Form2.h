#pragma once

// The monitoring setup window: the services of one server, the watched ones with their five action slots,
// and the scan interval. Two of its controls are shared state of the whole program: the interval label
// (the live scan interval) and the hidden list of monitored servers.

#include "common/Form.h"
#include "common/ListBox.h"
#include "common/ListView.h"
#include "monitoring/IntervalLabel.h"
#include "monitoring/IntervalSpinner.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <array>

namespace wl {

class Form2 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    Form2();
    ~Form2() override;
    static Form2& get() { return DefaultInstance<Form2>::get(); }

    // ---- Controls -------------------------------------------------------------------------------------
    QLabel* Label2;            // "Check Service State every ... Minutes."
    IntervalLabel* Label5;     // the live scan interval in minutes
    IntervalSpinner* VScroll1; // minus the interval
    QLabel* Label7;            // "Selected Server:"
    QLabel* Label6;            // the server being edited
    QFrame* Frame1;            // separator below the top row
    QFrame* Frame2;            // separator above the buttons
    QLabel* Label1;            // services caption
    ListView* ListView1;       // the server's services
    QPushButton* Command1;     // "&Add    --> "
    QLabel* Label3;            // "Monitor Services on Computer: <server>"
    ListBox* List2;            // display names of the watched services, in check order
    QPushButton* Command2;     // "&Remove"
    QPushButton* Command7;     // "E&dit.."
    QLabel* Label4;            // "Actions if Service fails :"
    ListBox* List7;            // the action list
    QLabel* Label8;            // "1. 2. 3. 4. 5."
    QPushButton* Command3;     // "&OK"
    QPushButton* Command4;     // "&Cancel"
    QMenu* mnuadd;
    QAction* mnuaddtomonitor; // "Add to Monitor..."
    // Hidden lists.
    ListBox* List1;  // display names parallel to ListView1
    ListBox* List6;  // key names parallel to ListView1
    ListBox* List4;  // key names parallel to List2
    ListBox* List5;  // action slot 1 parallel to List2
    ListBox* List8;  // action slot 2
    ListBox* List9;  // action slot 3
    ListBox* List10; // action slot 4
    ListBox* List11; // action slot 5
    ListBox* List3;  // the monitored servers, one per Computers line

    // The five action-slot lists, slot 1 first.
    std::array<ListBox*, 5> slotLists() const { return {List5, List8, List9, List10, List11}; }
    // The lists an opening empties and refills.
    std::array<ListBox*, 10> setupLists() const
    {
        return {List1, List2, List4, List5, List6, List7, List8, List9, List10, List11};
    }

    // ---- Handlers -------------------------------------------------------------------------------------
    void VScroll1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command7_Click();
    void Command3_Click();
    void Command4_Click();
    void ListView1_Click();
    void ListView1_DblClick();
    void ListView1_MouseDown(int button, int shift, int x, int y);
    void mnuaddtomonitor_Click();
    void List1_Click();
    void List1_DblClick();
    void List2_Click();
    void List2_DblClick();
    void List7_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    void buildWindow();
    void connectHandlers();
    // Empties the Setup Alert window's action list and shows the key name of the service at row (0-based).
    void chooseService(int row);
    // OK's steps up to the rewrite of the server file; false when a file could not be made or written.
    bool saveLists(const QString& server);
};

} // namespace wl
