/*
 * Turns the rows of a ReportList into tab-separated lines and puts them into a text file, as a new
 * file or at the end of an existing one. lines() makes the text that write() and append() take,
 * and txtName() settles the file name on its own. write() leaves the file work to TextFiles, while
 * append() encodes the bytes itself, undoes a partial write and words its failures through
 * writeFailure(). No state is kept between calls.
 */
#include "report/ReportExportFile.h"

#include "common/Ansi.h"
#include "common/TextFiles.h"
#include "report/ReportList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace wl {

namespace {

// The automation object's error for a failed open or write of path.
FileResult writeFailure(const QString& path, QFileDevice::FileError error)
{
    const QFileInfo info(path);
    // The path is looked at before the device error, since a missing folder or file explains a
    // failed open better than the error Qt gives for it.
    if (!info.absoluteDir().exists())
        return FileResult::failure(fileerror::PathNotFound);
    if (!info.exists())
        return FileResult::failure(fileerror::FileNotFound);
    if (info.isDir() || error == QFileDevice::PermissionsError)
        return FileResult::failure(fileerror::PermissionDenied);
    if (error == QFileDevice::ResourceError)
        return FileResult::failure(fileerror::DiskFull);
    return FileResult::failure(fileerror::PathFileAccess);
}

} // namespace

QStringList ReportExportFile::lines(const ReportList& rows)
{
    QStringList out;
    const int count = rows.count();
    out.reserve(count);
    // Rows are 1-based; column 0 comes from text(), so the inner loop starts at 1.
    for (int row = 1; row <= count; ++row) {
        QString line = rows.text(row);
        for (int sub = 1; sub < CellCount; ++sub)
            line += u'\t' + rows.subItem(row, sub);
        out << line;
    }
    return out;
}

QString ReportExportFile::txtName(const QString& chosenPath)
{
    const qsizetype slash = std::max(chosenPath.lastIndexOf(u'/'), chosenPath.lastIndexOf(u'\\'));
    const qsizetype dot = chosenPath.lastIndexOf(u'.');
    // "txt" in any letter case is the extension already: the file is written as it was chosen.
    if (dot > slash && chosenPath.mid(dot + 1).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        return chosenPath;
    // A dot before the last slash belongs to a folder: "C:\out.d\report" gets ".txt" added, while
    // "a.b.csv" becomes "a.b.txt" and "report." becomes "report.txt".
    if (dot > slash)
        return chosenPath.left(dot + 1) + QStringLiteral("txt");
    return chosenPath + QStringLiteral(".txt");
}

FileResult ReportExportFile::write(const QString& path, const QStringList& lines)
{
    return TextFiles::rewrite(path, lines);
}

FileResult ReportExportFile::append(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    QFile file(path);
    // Append must not create the file. A folder also stops here, and writeFailure() turns it into
    // PermissionDenied.
    if (!QFileInfo(path).isFile())
        return writeFailure(path, QFileDevice::OpenError);
    // Unbuffered, so that a full disk shows in write() itself, while the old size is still at
    // hand, and not at the closing flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return writeFailure(path, file.error());
    const qint64 before = file.size();
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        // Kept before resize(), which can reset the file's error.
        const QFileDevice::FileError error = file.error();
        // No half export: the next pass writes these rows again.
        file.resize(before);
        return writeFailure(path, error);
    }
    return {};
}

} // namespace wl
