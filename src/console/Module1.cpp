/*
 * Offers the platform's computer names, converted from ANSI, in a dialog and returns the pick.
 */
#include "console/Module1.h"

#include "common/Ansi.h"
#include "platform/Platform.h"

#include <QStringList>

namespace wl {

QString Module1::BrowseForComputer(QWidget* owner, const QString& title)
{
    QStringList computers;
    for (const std::string& name : platform::platform().sys.browser->Computers())
        computers << fromAnsi(name);
    const std::optional<QString> chosen = platform::platform().ui.dialogs->BrowseForComputer(owner, title, computers);
    if (!chosen)
        return QStringLiteral(" ");
    // The display name ends at its first NUL.
    const qsizetype nul = chosen->indexOf(QChar(u'\0'));
    // Without a NUL, indexOf gives -1 and the name is returned whole; "SRV1", NUL, "x" gives
    // "SRV1".
    return nul < 0 ? *chosen : chosen->left(nul);
}

} // namespace wl
