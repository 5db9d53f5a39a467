/*
 * Builds the text of a failure action from its kind: actionPrefix gives the fixed words, and
 * actionTakesArgument decides whether ActionText adds a blank and the argument.
 */
#include "common/ActionText.h"

namespace wl {

QString actionPrefix(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Alert:
        return QString::fromLatin1(actiontext::Alert);
    case ActionKind::RestartService:
        return QString::fromLatin1(actiontext::RestartService);
    case ActionKind::PlaySound:
        return QString::fromLatin1(actiontext::PlaySound);
    case ActionKind::SendEmail:
        return QString::fromLatin1(actiontext::SendEmail);
    case ActionKind::NetSend:
        return QString::fromLatin1(actiontext::NetSend);
    case ActionKind::StartProgram:
        return QString::fromLatin1(actiontext::StartProgram);
    }
    // Reached just for a value outside the enumerators; the prefix is then empty.
    return {};
}

bool actionTakesArgument(ActionKind kind)
{
    // Named by exclusion: a kind added to the enum takes an argument unless it is listed here.
    return kind != ActionKind::Alert && kind != ActionKind::RestartService;
}

QString ActionText(ActionKind kind, const QString& argument)
{
    if (!actionTakesArgument(kind))
        return actionPrefix(kind);
    return actionPrefix(kind) + u' ' + argument;
}

} // namespace wl
