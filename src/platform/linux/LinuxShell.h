#pragma once

// ShellExecuteA and ShellExecuteW on Linux. A document, a folder or an address (http:, mailto:...) is handed to
// the desktop's opener as one argument; an executable file is started itself, with its working folder and the
// parameters split as a Windows command line is (blanks separate, double quotes group). Nothing goes through a
// command interpreter.
//
// Results: 42 on success; 2 when the file does not exist, 3 when its folder does not exist either;
// 31 when no opener is installed or the verb is not "open". An executable mark on a file the system cannot
// execute sends the file to the opener. When a start fails: 5 for a permission refusal, 8 when memory or
// processes run out, 11 when the program's interpreter is missing or the opener cannot be executed, else 0.

#include "platform/Shell.h"

#include <QString>

namespace wl::platform {

class LinuxShell final : public IShell {
public:
    // opener: a program name looked up on PATH, or a path to the program.
    explicit LinuxShell(QString opener = QStringLiteral("xdg-open"));

    int ShellExecuteA(const std::string& verb, const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCommand) override;
    int ShellExecuteW(const std::u16string& verb, const std::u16string& file, const std::u16string& parameters,
                      const std::u16string& directory, int showCommand) override;

private:
    int execute(const QString& verb, const QString& file, const QString& parameters, const QString& directory) const;
    int openWithOpener(const QString& target, const QString& workingDir) const;

    QString m_opener;
};

} // namespace wl::platform
