#pragma once

// The ways the program works with its text files: ANSI text, every line written followed by CR LF.
//
// Reading takes CR LF, a lone LF and a lone CR each as one line break.

#include "common/FileResult.h"

#include <QStringList>
#include <optional>

namespace wl {

struct LinesRead {
    QStringList lines;
    // The file ended (or could not be opened) before the number of lines asked for was read.
    bool endedEarly = false;
};

class TextFiles final {
public:
    TextFiles() = delete;

    // Replaces the whole file with the lines, each followed by CR LF. The new content goes to a temporary
    // file in the same folder that then takes the old file's place, so a failure or a kill leaves the old
    // file as it was. A file that holds those bytes already is left as it is.
    static FileResult rewrite(const QString& path, const QStringList& lines);
    // The bytes a rewrite with the lines writes.
    static QByteArray bytesOf(const QStringList& lines);

    // Appends one line and CR LF, opening and closing the file for it. Fails when the file is missing:
    // the file is not created.
    static FileResult appendLine(const QString& path, const QString& line);
    // The same for a line already made: its ANSI bytes with the CR LF, to the file at path, whose name
    // encoded for the file system (QFile::encodeName) the caller keeps. When sizeAfter is given, the file's
    // size once the line is in goes there (-1 when the line could not be written).
    static FileResult appendBytes(const QString& path, const QByteArray& encodedPath, const QByteArray& line,
                                  qint64* sizeAfter = nullptr);

    // Every line that ends with a line break, in order. A last line without a line break is not read; an
    // empty, missing or unreadable file gives no lines.
    static QStringList readAllLines(const QString& path);
    // The lines of bytes as readAllLines() takes them from a file.
    static QStringList linesOf(const QByteArray& bytes);

    // Up to count lines from the start, read one by one: here a last line without a line break is read.
    static LinesRead readLines(const QString& path, int count);

    // A last line without a line break: left out, as readAllLines does, or read.
    enum class LastLine { Dropped, Kept };
    // The lines of a file that a caller rewrites from what it holds: a file that exists but cannot be read (no
    // access, a folder in its place) fails instead of giving no lines. A missing file gives no lines.
    static FileResult readExisting(const QString& path, QStringList& lines, LastLine last = LastLine::Dropped);

    // True for a file; false for a folder or nothing.
    static bool exists(const QString& path);
    // Creates the file empty, replacing an existing one.
    static FileResult createEmpty(const QString& path);
    static FileResult remove(const QString& path);
    // The name of a temporary file that a rewrite left behind when it was interrupted (".~" name
    // ".xxxxxxxx.tmp"); no other file is named like this.
    static bool isInterruptedRewrite(const QString& fileName);
    // Removes from the folder the temporary files that rewrites of the named files left (".~", one of the
    // names in any letter case, ".", eight lower-case letters or digits, ".tmp"), and only those; the number
    // removed.
    static int removeInterruptedRewrites(const QString& folder, const QStringList& fileNames);
    // Size in bytes; none when there is no such file.
    static std::optional<qint64> size(const QString& path);
    // What is at a path where a text file of the program's belongs. Anything but Nothing and Text is left as
    // it is: the running program's own file (by its identity, under whatever name), no plain file (a folder, a
    // link, a pipe), a file holding NUL bytes, one that cannot be read.
    enum class Found { Nothing, Text, ProgramItself, NotAPlainFile, HoldsNul, Unreadable };
    // Looks at the path without following a link and reads a plain file through.
    static Found inspect(const QString& path);
    // The same, reading the file whole when it is text: its bytes go to content, which is emptied otherwise.
    static Found readText(const QString& path, QByteArray& content);
};

} // namespace wl
