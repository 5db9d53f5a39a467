#pragma once

// The report filter window: which results of the report cycle become rows (services found running, found in
// another state, checks that failed). Its boxes are kept between showings.

#include "common/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace wl {

class Form6 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form6)

public:
    Form6();
    ~Form6() override;
    static Form6& get() { return DefaultInstance<Form6>::get(); }

    QGroupBox* Frame1;     // "Filter Options:"
    QCheckBox* Check1;     // "Report running services"
    QCheckBox* Check2;     // "Report not running Services"
    QCheckBox* Check3;     // "Report errors "
    QPushButton* Command1; // "&OK"
    QPushButton* Command3; // "&Apply"
    QPushButton* Command2; // "&Cancel"

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void Form_Load() override;

private:
    void applyFilters();
};

} // namespace wl
