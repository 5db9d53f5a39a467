#pragma once

// Message boxes as QMessageBox: the style's buttons, icon and default button, the prompt as plain text.

#include "platform/ui/MessageBoxes.h"

#include <QList>
#include <QPointer>

class QMessageBox;

namespace wl::platform {

class QtMessageBoxes final : public IMessageBoxes {
public:
    // Modal over the program's active window; runs the event loop while it is open.
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    // A window of its own, not modal, deleted when closed.
    void Notice(const QString& prompt, int style, const QString& title) override;

private:
    QList<QPointer<QMessageBox>> m_notices; // on screen
};

} // namespace wl::platform
