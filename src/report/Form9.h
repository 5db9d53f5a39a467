#pragma once

// The instant report window.

#include "common/Form.h"

namespace wl {

class Form9 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form9)

public:
    Form9();
    ~Form9() override;
    static Form9& get() { return DefaultInstance<Form9>::get(); }
};

} // namespace wl
