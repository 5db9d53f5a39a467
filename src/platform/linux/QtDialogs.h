#pragma once

// The common dialogs as Qt dialogs: QFileDialog for open, save and folders, a list of names for the
// computer browser, QMenu::exec for pop-up menus.

#include "platform/ui/Dialogs.h"

namespace wl::platform {

class QtDialogs final : public IDialogs {
public:
    std::optional<QString> GetOpenFileName(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title) override;
    std::optional<QString> BrowseForComputer(QWidget* owner, const QString& title,
                                             const QStringList& computers) override;
    QAction* PopupMenu(QWidget* owner, QMenu& menu) override;

    // "Sound (*.wav)|*.wav|All files (*.*)|*.*" becomes "Sound (*.wav);;All files (*)": patterns separated by
    // blanks, "*.*" as "*" so that names without a dot are listed.
    static QString qtFilter(const QString& windowsFilter);
};

} // namespace wl::platform
