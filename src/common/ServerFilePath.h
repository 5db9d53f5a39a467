#pragma once

// The path of a server's file in the data folder, named like the server. A name that is not a plain file
// name of its own (empty, ".", "..", holding \ / : * ? " < > | or a control character) or that is one of
// the program's own file names, in any letter case, gets no path: its file would lie outside the folder or
// overwrite another file of the program.

#include <QString>
#include <optional>

namespace wl {

bool isServerFileName(const QString& server);
std::optional<QString> serverFilePath(const QString& server);

} // namespace wl
