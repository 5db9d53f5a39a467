#pragma once

// The one rule for a server's file in the data folder, named like the server. A name gets no path when
// - it is no plain file name of its own: empty, ".", "..", holding \ / : * ? " < > | or a control character;
// - it holds a character that ANSI cannot hold, so that the file would be named otherwise than the server;
// - Windows would file it under another name: a trailing dot or blank, a device name such as CON or LPT1;
// - it is another name of a file in the folder, as Windows opens a file by its short 8.3 name;
// - it is one of the program's own file names, or its executable's with or without an extension (letter case
//   ignored): the file would overwrite the program's;
// - its file exists in the folder and is not a plain text file such as the program writes: a folder, a link,
//   an executable, a file that cannot be read or one holding NUL bytes.
// A name is checked as it will be stored: where the program stores names in upper case, the caller checks the
// upper-cased name. The folder is the one that datapath names.

#include <QByteArray>
#include <QString>
#include <optional>

namespace wl {

// CR, LF and the other characters below the blank, and DEL.
bool holdsControlCharacter(const QString& text);

bool isServerFileName(const QString& server);
std::optional<QString> serverFilePath(const QString& server);
// The server's file under the same rule, read once: its bytes (none when it is missing), or nothing when the
// name gets no path or the file is not plain text.
std::optional<QByteArray> readServerFile(const QString& server);

} // namespace wl
