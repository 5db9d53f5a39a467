#pragma once

// "Set Email Options": e-mail on or off, MAPI profile or SMTP server, port and sender, saved to
// MailProfile or SMTPServer; its test buttons save first and open the test windows.

#include "common/Form.h"
#include "common/TextBox.h"

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace wl {

class Dialog final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dialog)

public:
    Dialog();
    ~Dialog() override;
    static Dialog& get() { return DefaultInstance<Dialog>::get(); }

    // The back colours of a box: disabled grey (the inactive-border colour) and the window background.
    static QColor grey();
    static QColor white();
    static QColor backColor(const TextBox* box);

    // Hides the "Setup Alert" window, loading it hidden first; put in place by that window's code.
    static std::function<void()>& hideSetupAlert();

    // ---- Controls -------------------------------------------------------------------------------------
    QCheckBox* Check1;
    QRadioButton* Option1; // MAPI
    QGroupBox* Frame1;     // "Email Profilename:"
    QLabel* Label1;
    TextBox* Text1;        // MAPI profile
    QPushButton* Command2; // "Send Outlook Testmail..."
    QRadioButton* Option2; // SMTP
    QGroupBox* Frame2;     // "SMTP Server Name/Port"
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    TextBox* Text2;        // SMTP server
    TextBox* Text3;        // SMTP port
    TextBox* Text4;        // sender address
    QPushButton* Command1; // "Send SMTP Testmail..."
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // ---- Handlers -------------------------------------------------------------------------------------
    void Check1_Click();
    void Option1_Click();
    void Option2_Click();
    void Text3_Change();
    void OKButton_Click();
    void CancelButton_Click();
    void Command1_Click();
    void Command2_Click();
    void refreschmailsettings();

    // Chooses an option from code: the button is set and its click handler runs.
    void chooseOption1();
    void chooseOption2();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    enum class FieldState { Off, Mapi, Smtp };
    void buildWindow();
    void setFieldState(FieldState state);
    void setBox(TextBox* box, bool enabled);
    void emptyBoxes();
    void refreshDataPath();
    // The OK handler's steps after the pointer is set; the caller sets it back.
    void okSteps();
    bool confirmDisable();
    // False, after its message, when a field holds a line break.
    bool fieldsValid(const QStringList& fields);
    // Writes the file, then deletes the other transport's; false after the error box of a failed step.
    bool save(const QString& file, const QStringList& lines, const QString& otherFile);
    bool mapiLogonTest();

    bool m_choosing = false; // an option is being chosen from code: its handler runs once, from there
};

} // namespace wl
