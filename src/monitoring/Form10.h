#pragma once

// "Server Properties": the watched services and the seven descriptive fields of one server's properties
// block. OK rewrites the server's file with its service lines unchanged and a new properties block. The
// window exists from its first use until OK, Cancel or its close box releases it.

#include "common/Form.h"
#include "common/ListBox.h"
#include "common/TextBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wl {

class Form10 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form10)

public:
    Form10();
    ~Form10() override;
    static Form10& get() { return DefaultInstance<Form10>::get(); }

    // Empties the window, reads the file of server (made empty first when it is missing) and shows the
    // window modeless. Used by the servers pane and by the report window.
    void showFor(const QString& server);

    // The text of a multi-line field with CR LF between its lines, and the reverse.
    static QString multiLineText(const QPlainTextEdit* box);
    static void setMultiLineText(QPlainTextEdit* box, const QString& text);

    // ---- Controls -------------------------------------------------------------------------------------
    QGroupBox* Frame1; // "Properties of : <server>"
    QLabel* Label1;    // "Servername / Alias:"
    QLabel* Label2;    // "IP Address / Subnet:"
    QLabel* Label4;    // "Role / Priority:"
    QLabel* Label3;    // "Location / Department:"
    QLabel* Label5;    // "Responsibles / Contact:"
    QLabel* Label6;    // "Action list for monitoring staff:"
    QLabel* Label7;    // "Remarks / Comments:"
    QLabel* Label8;    // "Monitored Services:"
    TextBox* Text1;
    TextBox* Text2;
    TextBox* Text3;
    TextBox* Text4;
    QPlainTextEdit* Text5;
    QPlainTextEdit* Text6;
    QPlainTextEdit* Text7;
    ListBox* List2;        // display names of the service lines
    QPushButton* Command1; // "&OK"
    QPushButton* Command2; // "&Cancel"
    // Hidden.
    QPlainTextEdit* Text8; // work buffer of a multi-line section
    ListBox* List1;        // the lines before "[Properties:]", unchanged
    TextBox* Text9;        // the server whose file OK writes

    // ---- Handlers -------------------------------------------------------------------------------------
    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    void buildWindow();
    void emptyAll();
    void readFile(const QString& path);
};

} // namespace wl
