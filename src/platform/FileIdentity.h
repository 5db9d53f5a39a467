#pragma once

// Whether two paths name the same file: the same file of the file system (device and inode, on Windows the
// volume and file index), whatever the names, so a second link to a file is that file.

#include <QString>

namespace wl::platform {

// False when either cannot be looked at.
bool isSameFile(const QString& a, const QString& b);

} // namespace wl::platform
