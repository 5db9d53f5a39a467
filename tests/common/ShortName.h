#pragma once

#include <QString>

namespace wl::test {

// The short (8.3) name Windows gives the existing file at path; its own name where there is none.
QString shortFileName(const QString& path);

} // namespace wl::test
