#pragma once

// The e-mail options window "Set Email Options".

#include "common/Form.h"

namespace wl {

class Dialog final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dialog)

public:
    Dialog();
    ~Dialog() override;
    static Dialog& get() { return DefaultInstance<Dialog>::get(); }
};

} // namespace wl
