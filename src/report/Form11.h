#pragma once

// The automatic-export window: switches the automatic export of the report's rows on or off and sets the
// row count, the file and whether the file is appended to or overwritten. Made afresh at every opening.

#include "common/Form.h"
#include "common/TextBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace wl {

class Form11 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form11)

public:
    Form11();
    ~Form11() override;
    static Form11& get() { return DefaultInstance<Form11>::get(); }

    // The row count at which the automatic export runs for a stored count, within what the count box
    // accepts: a count that is not a number or below 10 is 10, one above 10000 is 10000.
    static double exportCount(const QString& stored);

    QGroupBox* Frame1;     // "Automate:"
    QCheckBox* Check1;     // automatic export on
    TextBox* Text2;        // the row count
    QRadioButton* Option1; // "Append"
    QRadioButton* Option2; // "Overwrite"
    QLabel* Label3;        // "Path \ Filename:"
    TextBox* Text1;        // the export file
    QPushButton* Command1; // "Browse..."
    QLabel* Label1;        // the clearing notice
    QPushButton* Command2; // "&OK"
    QPushButton* Command3; // "&Cancel"

    void Check1_Click();
    void Text2_Change();
    void Option1_Click() {}
    void Option2_Click() {}
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // The button that Enter presses.
    QPushButton* defaultButton() const { return m_default; }

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setFieldsEnabled(bool enabled);
    void setDefaultButton(QPushButton* button);
    QPushButton* m_default = nullptr;
};

} // namespace wl
