/*
 * Builds the one Globals object at first use; resetting assigns over it, so references already
 * held stay valid.
 */
#include "common/Globals.h"

namespace wl {

Globals& globals()
{
    static Globals g;
    return g;
}

void resetGlobals()
{
    globals() = Globals{};
}

} // namespace wl
