#pragma once

// "Add Server": the user types a server name that joins the servers pane. A fresh window is made for each
// opening and released when it is hidden or closed.

#include "common/Form.h"
#include "common/TextBox.h"

#include <QGroupBox>
#include <QPushButton>

namespace wl {

class Dialog1 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dialog1)

public:
    Dialog1();
    ~Dialog1() override;
    // Makes, loads and shows a fresh window.
    static Dialog1* open();

    QGroupBox* Frame1;
    TextBox* Text1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void clearName();
};

} // namespace wl
