#pragma once

// The one rule for a server's file in the data folder, named like the server.
//
// The name decides whether a server may be listed. A name gets no path when
// - it is no plain file name of its own: empty, ".", "..", holding \ / : * ? " < > | or a control character;
// - it holds a character that ANSI cannot hold, so that the file would be named otherwise than the server;
// - Windows would file it under another name: a trailing dot or blank, a device name such as CON, CONIN$,
//   LPT0 or COM², with or without an extension and blanks before it;
// - it is another name of a file in the folder, as Windows opens a file by its short 8.3 name;
// - it is one of the program's own file names (the help file among them), its executable's with or without an
//   extension (letter case ignored), the name of an interrupted rewrite, or the name of an entry that was
//   kept beside the program when it started (noteKeptEntries): the file would overwrite the program's;
// - the file, or the temporary file of its rewrite, would be longer than the folder's file system allows.
// A name is checked as it will be stored: where the program stores names in upper case, the caller checks the
// upper-cased name. The folder is the one that datapath names.
//
// The file never decides whether the server is listed; it decides only whether the file is used. A file that
// is the running program itself, no plain file, holds NUL bytes or cannot be read is left as it is: never
// read, rewritten or deleted (leftAloneReason).

#include "common/TextFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace wl {

// CR, LF and the other characters below the blank, and DEL.
bool holdsControlCharacter(const QString& text);

bool isServerFileName(const QString& server);
// The server's file when the name may be a server's file and the file, if there is one, is a plain text file.
std::optional<QString> serverFilePath(const QString& server);
// The server's file under the same rule, read once: its bytes (none when it is missing), or nothing when the
// name gets no path or the file is left as it is.
std::optional<QByteArray> readServerFile(const QString& server);
// Why the file of a server whose name is sound is left as it is ("it holds NUL bytes"); none when the name is
// refused or the file is missing or plain text.
std::optional<QString> leftAloneReason(const QString& server);
// The same for what was found at the file's path.
std::optional<QString> leftAloneReason(TextFiles::Found found);

// What one look at a server's file found: its path, what is there, and its bytes when it is plain text.
struct ServerFileRead {
    QString path;
    TextFiles::Found found = TextFiles::Found::Nothing;
    QByteArray bytes;
    // Missing or plain text: the file is not left as it is.
    bool usable() const { return found == TextFiles::Found::Nothing || found == TextFiles::Found::Text; }
};
// The server's file under the rule, read once: none when the name gets no path.
std::optional<ServerFileRead> lookAtServerFile(const QString& server);

// Takes note of the entries of the program's folder at start that the program ships or keeps beside itself: a
// folder, a file that is no plain text (a NUL byte in its first block) or one named like a program file
// (.exe, .dll, .so, .chm). The program's data files and the listed servers (the lines of Computers and
// Computerlist) are never among them. Their names are refused from then on.
void noteKeptEntries(const QString& folder, const QStringList& listed);

} // namespace wl
