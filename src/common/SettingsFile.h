#pragma once

// The Settings file in the data folder: the twenty settings values, one per line, read once at start-up
// and written back by the ways out that save.

namespace wl {

// Missing file: the defaults of lines 1-7 and 16-19, the other values untouched. Otherwise the lines are
// taken in order until the file ends or a Boolean line does not convert; the values not reached keep what
// they held. Nothing is reported.
void readsettings();

// Replaces the file with the twenty values. A failure is shown in a critical message box and leaves the
// previous file as it was.
void writesettings();

} // namespace wl
