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

    // ---- The server's services --------------------------------------------------------------------------
    // Takes the main window's services pane into the services list, each row with its key name, when the pane
    // lists the server this window edits; a window that has edited no server yet takes every listing. The
    // listing calls it at its end, so that the list never shows another server's services.
    void takeListing();
    // Empties the services list and the hidden lists parallel to it.
    void clearServices();
    // The key name of row item (1-based) of the services list.
    QString serviceKey(int item) const;
    // The row of the services list the user chose (current and selected), 1-based; 0 when none.
    int chosenService() const;
    // The row of the services list with this key name, letter case ignored, 1-based; 0 when none.
    int findService(const QString& keyName) const;
    // Whether a watched service has this key name, letter case ignored.
    bool watches(const QString& keyName) const;
    // Whether this window edits the server, letter case ignored.
    bool edits(const QString& server) const;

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
    // Choose: the Setup Alert window's action list emptied, the chosen service's name and key name shown.
    void chooseService(int item);
    // The selection of the services list moved, by mouse, keys or code.
    void followChoice();
    // OK's reads and writes; false after the message of a file that could not be read or written.
    bool save(const QString& server);
    // OK's changes of the monitored-server list, the servers pane and the chooser once the files are written.
    void markMonitored(const QString& server, const QStringList& monitored, bool wasMonitored);
};

} // namespace wl
