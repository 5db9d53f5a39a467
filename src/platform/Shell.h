#pragma once

// ShellExecuteA and ShellExecuteW: open a document or start a program as the shell's associations decide.

#include <string>

namespace wl::platform {

class IShell {
public:
    virtual ~IShell() = default;
    // Result greater than 32 is success; 32 or less is the error code (SE_ERR_*, 0 for out of resources).
    // The file is one argument: it is never split at blanks nor passed through a command interpreter.
    virtual int ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                              const std::string& directory, int showCommand) = 0;
    // The same with texts of any characters, for the paths of the program's own folder, which the ANSI code
    // page may not hold.
    virtual int ShellExecuteW(const std::u16string& verb, const std::u16string& file, const std::u16string& parameters,
                              const std::u16string& directory, int showCommand) = 0;
};

} // namespace wl::platform
