#pragma once

// "Setup Alert": the failure actions of one watched service, an ordered list of at most five action texts.
// Its OK hands the list to the setup window's hidden lists: a new watched service in add mode, the five
// slots of the edited service in edit mode (editmode). Nothing is written to a file here.

#include "common/ComboBox.h"
#include "common/Form.h"
#include "common/ListBox.h"
#include "common/TextBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace wl {

class Form3 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form3)

public:
    Form3();
    ~Form3() override;
    static Form3& get() { return DefaultInstance<Form3>::get(); }

    static constexpr int MaxActions = 5;

    // ---- Controls -------------------------------------------------------------------------------------
    QGroupBox* Frame1;
    QLabel* Label1;        // "If Service fails: (select action and add to list)"
    ComboBox* Combo1;      // the action kind
    QPushButton* Command4; // "&Add to action list"
    QLabel* Label2;        // "Email Address :"
    TextBox* Text1;
    QLabel* Label11; // "Net Send Recipient:"
    TextBox* Text3;
    QPushButton* Command8; // "&Test Net Send"
    QLabel* Label3;        // "Start Program/Sound:"
    TextBox* Text2;
    QPushButton* Command3; // "&Browse..."
    QLabel* Label4;        // "Action List :"
    ListBox* List1;        // row 1 = action slot 1
    QLabel* Label5;        // "Action 1:" .. Label9 "Action 5:"
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* Command6; // "&Up"
    QPushButton* Command7; // "&Down"
    QPushButton* Command5; // "&Remove from list"
    QLabel* Label10;
    QPushButton* Command1; // "&OK"
    QPushButton* Command2; // "C&ancel"

    // Shows the window to make the service of server a watched one (add mode), or to change the actions of the
    // watched service at row of the setup window's list (edit mode). The service is kept from here on: OK acts
    // on it alone, and only while the setup window still shows it.
    void openToAdd(const QString& server, const QString& displayName, const QString& keyName);
    void openToEdit(const QString& server, int row, const QString& displayName, const QString& keyName);

    // ---- Handlers -------------------------------------------------------------------------------------
    void Combo1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command3_Click();
    void Command8_Click();
    void Command1_Click();
    void Command2_Click();
    void List1_Click();
    void Text1_MouseMove();
    void Text2_MouseMove();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter presses the button that has the focus, else the default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void setBox(TextBox* box, bool enabled);
    // The row selected for Remove, Up and Down; -1 after the refusal's message.
    int selectedRow();
    void open(bool edit, const QString& server, int row, const QString& displayName, const QString& keyName);
    void addToSetup();
    void replaceInSetup();

    // The service the window was opened for.
    struct Target {
        QString server;
        QString displayName;
        QString keyName;
        int row = -1; // edit mode: its row in the setup window's list of watched services
    };
    Target m_target;
};

} // namespace wl
