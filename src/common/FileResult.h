#pragma once

// The outcome of a file operation, with the error number and description that the file-system automation
// object reports for it, so that each caller can report a failure its own way.

#include <QString>

namespace wl {

namespace fileerror {
inline constexpr int None = 0;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
} // namespace fileerror

struct FileResult {
    int number = fileerror::None;
    QString description;

    bool ok() const { return number == fileerror::None; }
    static FileResult failure(int number);
};

} // namespace wl
