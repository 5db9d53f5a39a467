#pragma once

// Replacing a whole file so that a failure or a kill at any point leaves the old file whole: the content
// goes to a temporary file beside it, is flushed to the disk and renamed over it. The temporary file is named
// ".~", the file's name, a dot, eight random lower-case letters or digits and ".tmp"; no server or data file
// is named like this (a computer name never starts with a dot), so the leftovers of an interrupted
// replacement are told apart from everything else.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace wl::platform {

struct FileReplaceResult {
    bool ok = true;
    QFileDevice::FileError error = QFileDevice::NoError;
    int systemError = 0; // errno of the failed call, 0 when there is none
    QString errorString;
};

// Unbuffered, so that a short write (full disk, size limit) shows in the result. A link is written through,
// as the file it points to. A plain file that holds the content already is left untouched.
FileReplaceResult replaceFileContent(const QString& path, const QByteArray& content);

// The name of a temporary file that an interrupted replacement left behind.
bool isInterruptedReplacement(const QString& fileName);
// Removes from the folder the temporary files that replacements of the named files left (a name matching one
// of fileNames ignoring letter case, as the folder's files are found), and only those; the number removed.
int removeInterruptedReplacements(const QString& folder, const QStringList& fileNames);

} // namespace wl::platform
