/*
 * Moves the settings values between the shared globals and a text file that has no keys: a value
 * is known by its line number alone. Reading pairs each line with the reader at the same position,
 * which converts it and stores it straight into the globals. Writing builds the whole list of
 * lines from the globals and replaces the file with it. Both directions use the data folder's
 * path, for the file itself and for the export path, so datapath must be set before either is
 * called.
 */
#include "common/SettingsFile.h"

#include "common/Ansi.h"
#include "common/DataFolder.h"
#include "common/Globals.h"
#include "common/TextFiles.h"
#include "common/WriteFailure.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <optional>
#include <vector>

namespace wl {

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
const QString kSettingsEnd = QStringLiteral("eof");
const QString kAutoExportFile = QString::fromLatin1(datafile::AutoExport);

// True/False in any letter case, or a number: 0 is false, any other true. Blanks around are allowed.
std::optional<bool> toBoolean(const QString& line)
{
    // The number is judged by its digits and never converted, so its size does not matter:
    // "1E-400" is true although a double would round it to zero.
    const QString text = line.trimmed();
    if (text.compare(kTrue, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(kFalse, Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // Looks for a nonzero digit before any exponent: "0.05" matches at the 5 and is true, while
    // "0E5" stops at the E and is false.
    return text.contains(QRegularExpression(QStringLiteral("^[+-]?[0.]*[1-9]")));
}

QString booleanText(bool value)
{
    return value ? kTrue : kFalse;
}

// One reader per line, in file order; false ends the reading.
using LineReader = std::function<bool(SettingsValues&, const QString&)>;

// The member is assigned only when the line converts, so a bad line leaves the old value in place
// and ends the reading.
LineReader boolean(bool SettingsValues::*member)
{
    return [member](SettingsValues& s, const QString& line) {
        const std::optional<bool> value = toBoolean(line);
        if (value)
            s.*member = *value;
        return value.has_value();
    };
}

// Accepts whatever the line holds, even an empty or non-numeric text, and so never ends the
// reading; conversion is left to NumberText::value().
LineReader number(NumberText SettingsValues::*member)
{
    return [member](SettingsValues& s, const QString& line) {
        (s.*member).setText(line);
        return true;
    };
}

LineReader text(QString SettingsValues::*member)
{
    return [member](SettingsValues& s, const QString& line) {
        s.*member = line;
        return true;
    };
}

// The data folder as the file holds it: the system's separators, and "?" for each letter ANSI cannot hold.
QString storedDataFolder()
{
    return fromAnsi(toAnsi(QDir::toNativeSeparators(globals().console.datapath)));
}

// A path in the data folder reads back as that folder even where ANSI cannot hold the folder's path: the
// stored folder is the data folder's "?" form, which names no other folder the program could have written.
LineReader exportPath(QString SettingsValues::*member)
{
    return [member](SettingsValues& s, const QString& line) {
        const QString folder = QDir::toNativeSeparators(globals().console.datapath);
        const QString stored = storedDataFolder();
        // The character after the folder must be a separator, or a sibling folder whose name
        // merely begins alike would match. The size test comes first because it keeps at() within
        // the line.
        const bool inFolder = line.size() > stored.size() && line.startsWith(stored) &&
                              (line.at(stored.size()) == u'/' || line.at(stored.size()) == QDir::separator());
        // With a data folder "C:\Ж" that ANSI stores as "C:\?", the line "C:\?\a.txt" becomes
        // "C:\Ж\a.txt". Where ANSI holds the whole folder path, both forms are equal and the line
        // is taken as it is.
        s.*member = stored != folder && inFolder ? folder + line.mid(stored.size()) : line;
        return true;
    };
}

// The order here is the file format: it must match settingsLines() entry for entry, and the number
// of readers must equal SettingsValues::LineCount. A reader moved or added on one side only would
// load values into the wrong members.
const std::vector<LineReader>& lineReaders()
{
    static const std::vector<LineReader> readers = {
        boolean(&SettingsValues::autopopup),
        boolean(&SettingsValues::sortascending),
        number(&SettingsValues::reportinterval),
        number(&SettingsValues::sortcolumn),
        boolean(&SettingsValues::reporterrors),
        boolean(&SettingsValues::reportrunning),
        boolean(&SettingsValues::reportnotrunning),
        number(&SettingsValues::reportleft),
        number(&SettingsValues::reporttop),
        number(&SettingsValues::reportwidth),
        number(&SettingsValues::reportheight),
        number(&SettingsValues::mainleft),
        number(&SettingsValues::maintop),
        number(&SettingsValues::popupleft),
        number(&SettingsValues::popuptop),
        boolean(&SettingsValues::autoexport),
        boolean(&SettingsValues::autoexportoverwrite),
        number(&SettingsValues::autoexportcount),
        exportPath(&SettingsValues::autoexportpath),
        text(&SettingsValues::settingsend),
    };
    return readers;
}

void setDefaults(SettingsValues& s)
{
    s.autopopup = true;
    s.sortascending = true;
    s.reportinterval.setText(QStringLiteral("5"));
    s.sortcolumn.setText(QStringLiteral("1"));
    s.reporterrors = true;
    s.reportrunning = true;
    s.reportnotrunning = true;
    s.autoexport = false;
    s.autoexportoverwrite = false;
    s.autoexportcount.setText(QStringLiteral("1000"));
    s.autoexportpath = QDir::toNativeSeparators(globals().console.datapath + DataFolder::separator + kAutoExportFile);
}

// A value that is not set still gives an empty line, which keeps the lines after it at their
// numbers. The last line is the fixed end mark, not settingsend, so whatever was read into that
// member is not written back.
QStringList settingsLines(const SettingsValues& s)
{
    return {
        booleanText(s.autopopup),
        booleanText(s.sortascending),
        s.reportinterval.text(),
        s.sortcolumn.text(),
        booleanText(s.reporterrors),
        booleanText(s.reportrunning),
        booleanText(s.reportnotrunning),
        s.reportleft.text(),
        s.reporttop.text(),
        s.reportwidth.text(),
        s.reportheight.text(),
        s.mainleft.text(),
        s.maintop.text(),
        s.popupleft.text(),
        s.popuptop.text(),
        booleanText(s.autoexport),
        booleanText(s.autoexportoverwrite),
        s.autoexportcount.text(),
        QDir::toNativeSeparators(s.autoexportpath),
        kSettingsEnd,
    };
}

} // namespace

void readsettings()
{
    SettingsValues& settings = globals().settings;
    const QString path = DataFolder::path(QString::fromLatin1(datafile::Settings));
    if (!TextFiles::exists(path)) {
        setDefaults(settings);
        return;
    }
    // The line limit also guards the loop below, which indexes the readers without a bounds check.
    const LinesRead read = TextFiles::readLines(path, SettingsValues::LineCount);
    const std::vector<LineReader>& readers = lineReaders();
    for (qsizetype i = 0; i < read.lines.size(); ++i) {
        if (!readers[static_cast<size_t>(i)](settings, read.lines.at(i)))
            return;
    }
}

void writesettings()
{
    const QString path = DataFolder::path(QString::fromLatin1(datafile::Settings));
    WriteFailure::check(TextFiles::rewrite(path, settingsLines(globals().settings)), path);
}

} // namespace wl
