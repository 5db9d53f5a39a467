/*
 * Runs modal Qt dialogs for files, folders, computer names and pop-up menus, each blocking in a
 * nested event loop until the user answers. Open and save share runFileDialog, which turns the
 * request's Windows-style filter and starting name into what QFileDialog expects. A cancelled
 * dialog gives an empty optional, a dismissed menu a null action.
 */
#include "platform/linux/QtDialogs.h"

#include "platform/ui/WindowFit.h"

#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace wl::platform {

namespace {

// Turns "*.wav; *.mp3" into "*.wav *.mp3": split at semicolons, empty parts dropped, blanks
// trimmed. "*.*" becomes "*" because Qt would take its dot literally.
QString qtPatterns(const QString& windowsPatterns)
{
    QStringList patterns = windowsPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    }
    return patterns.join(QLatin1Char(' '));
}

// A file name is placed inside the initial folder, so the dialog opens there with the name filled
// in; QDir::filePath returns an absolute name unchanged, so such a name overrides the folder.
QString startPath(const FileDialogRequest& request)
{
    const QString name = request.fileName.trimmed();
    if (name.isEmpty())
        return request.initialDir;
    return request.initialDir.isEmpty() ? name : QDir(request.initialDir).filePath(name);
}

std::optional<QString> runFileDialog(QWidget* owner, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, request.title, startPath(request), QtDialogs::qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    // Opening requires a file that exists; saving accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt adds the suffix only to a name that has none.
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::qtFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs of description and patterns; a last description without patterns is
    // dropped, so "A|*.a|B" gives one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = qtPatterns(parts[i + 1]);
        // The description's own "(*.wav)" gives way to the patterns Qt reads.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Only a closing bracket group with a star in it is cut: "Sound (*.wav)" becomes "Sound",
        // while "Sound (mono)" keeps its brackets.
        if (open >= 0 && description.endsWith(QLatin1Char(')')) && description.indexOf(QLatin1Char('*'), open) > 0)
            description = description.left(open).trimmed();
        entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<QString> QtDialogs::GetOpenFileName(QWidget* owner, const FileDialogRequest& request)
{
    return runFileDialog(owner, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::GetSaveFileName(QWidget* owner, const FileDialogRequest& request)
{
    return runFileDialog(owner, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtDialogs::BrowseForFolder(QWidget* owner, const QString& title)
{
    // Qt reports a cancelled folder dialog as an empty string.
    const QString folder = QFileDialog::getExistingDirectory(owner, title);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> QtDialogs::BrowseForComputer(QWidget* owner, const QString& title, const QStringList& computers)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    // Keeps the window wide enough for its title, however short the names are.
    dialog.setMinimumWidth(titleBarWidth(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems(computers);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays disabled until a row becomes current, so an empty list can only be cancelled.
    ok->setEnabled(false);
    QObject::connect(list, &QListWidget::currentItemChanged, ok,
                     [ok](QListWidgetItem* current) { ok->setEnabled(current != nullptr); });
    // A double click on a name accepts the dialog as OK does.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The current item is tested as well, since the text below is read through its pointer.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return list->currentItem()->text();
}

// Opens at the mouse pointer, whatever the owner, and returns the chosen action.
QAction* QtDialogs::PopupMenu(QWidget*, QMenu& menu)
{
    return menu.exec(QCursor::pos());
}

} // namespace wl::platform
