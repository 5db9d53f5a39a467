#pragma once

// The texts shown when the shell cannot open a file: ShellExecuteA results of 32 or less. Help and the job-log
// viewer word code 11 differently; every other code reads the same in both. Codes without a text of their
// own give the empty text.

#include <QString>

namespace wl {

class ShellErrorText final {
public:
    ShellErrorText() = delete;

    static QString help(int code);
    static QString logViewer(int code);
};

} // namespace wl
