#include "alerts/Dialog.h"

namespace wl {

Dialog::Dialog()
{
    setWindowTitle("Set Email Options");
}

Dialog::~Dialog() = default;

} // namespace wl
