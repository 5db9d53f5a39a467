#pragma once

// The pictures of the main window's image list: 1 running, 2 stopped, 3 (unused), 4 being started,
// 5 being stopped, 6 paused, 7 server reachable, 8 server unreachable, 9 monitored and reachable,
// 10 monitored and unreachable.

#include "common/ImageList.h"

namespace wl {

void fillServiceImages(ImageList& images);

} // namespace wl
