#include "report/Form9.h"

namespace wl {

Form9::Form9()
{
    setWindowTitle("Wardline Instant Report");
}

Form9::~Form9() = default;

} // namespace wl
