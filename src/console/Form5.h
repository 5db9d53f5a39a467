#pragma once

// The about box "Info": the version line and the links to the product's web page and its contact address.

#include "common/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace wl {

class Form5 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form5)

public:
    Form5();
    ~Form5() override;
    static Form5& get() { return DefaultInstance<Form5>::get(); }

    static constexpr char VersionLine[] = "Wardline  Version 3.0   ";
    static constexpr char WebAddress[] = "https://wardline.example.org";
    static constexpr char MailAddress[] = "support@wardline.example.org";

    QGroupBox* Frame1;
    QLabel* Label1;        // the version line
    QPushButton* Command3; // "&OK"
    QPushButton* Command4; // "&Visit  " and the web address
    QPushButton* Command2; // "&Contact " and the mail address

    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void Form_Load() override;

private:
    void openLink(const QString& link);
};

} // namespace wl
