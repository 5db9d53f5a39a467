#pragma once

// "Test Outlook eMail": a hand-made test mail through a MAPI profile. Also holds the texts of the MAPI
// alert mail, which the alert sender and this window share.

#include "common/Form.h"
#include "common/TextBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdint>

namespace wl {

class Form8 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form8)

public:
    Form8();
    ~Form8() override;
    static Form8& get() { return DefaultInstance<Form8>::get(); }

    // "Service Status" and the check's server, service key and state, two blanks between them.
    static QString MapiAlertSubject();
    // The alert body, lines joined by CR LF without a break after the last: the first lineCount lines
    // (10 for the mail, 8 for the test window, which leaves out the net-send and sound results).
    static QString MapiAlertText(std::int64_t localMs, int lineCount = 10);

    // ---- Controls -------------------------------------------------------------------------------------
    QGroupBox* Frame1;     // "Outlook Profile:"
    TextBox* Text7;        // profile name
    QGroupBox* Frame2;     // "Recipient:"
    TextBox* Text3;        // recipient address
    QGroupBox* Frame3;     // "Subject:"
    TextBox* Text5;        // subject
    QGroupBox* Frame4;     // "Body:"
    QPlainTextEdit* Text6; // body
    QPushButton* Command1; // "&Send Email"
    QPushButton* Command2; // "&Close"

    // The body box's text, lines separated by CR LF.
    QString bodyText() const;

    // ---- Handlers -------------------------------------------------------------------------------------
    void Command1_Click();
    void Command2_Click();
    void testoutlookmail();

protected:
    void Form_Activate() override;

private:
    void buildWindow();
};

} // namespace wl
