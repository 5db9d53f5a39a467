/*
 * Hands out one program-wide instance, created empty at the first call.
 */
#include "monitoring/CheckLinks.h"

namespace wl {

CheckLinks& checkLinks()
{
    static CheckLinks links;
    return links;
}

} // namespace wl
