#pragma once

// Common dialogs, the computer browser and pop-up menus. Each is modal and lets pending messages run.

#include <QString>
#include <QStringList>
#include <optional>

class QMenu;
class QAction;
class QWidget;

namespace wl::platform {

struct FileDialogRequest {
    QString title;
    QString filter;      // "Sound (*.wav)|*.wav|All files (*.*)|*.*"
    QString initialDir;
    QString fileName;
    QString defaultExt;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual std::optional<QString> GetOpenFileName(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
    // SHBrowseForFolder over the file system: the chosen folder's path.
    virtual std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title) = 0;
    // SHBrowseForFolder rooted at the network neighbourhood: the chosen computer's name.
    virtual std::optional<QString> BrowseForComputer(QWidget* owner, const QString& title,
                                                     const QStringList& computers) = 0;
    // PopupMenu: the chosen entry, or null when the menu was dismissed.
    virtual QAction* PopupMenu(QWidget* owner, QMenu& menu) = 0;
};

} // namespace wl::platform
