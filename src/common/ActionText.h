#pragma once

// A failure action as stored in one slot of a service record: "Alert" or "Restart Service" alone, or one
// of the other prefixes, exactly one blank and the argument, which runs to the end of the slot.

#include <QString>

namespace wl {

enum class ActionKind { Alert, RestartService, PlaySound, SendEmail, NetSend, StartProgram };

namespace actiontext {
inline constexpr char Alert[] = "Alert";
inline constexpr char RestartService[] = "Restart Service";
inline constexpr char PlaySound[] = "Play Sound:";
inline constexpr char SendEmail[] = "Send Email to:";
inline constexpr char NetSend[] = "Net Message Send to:";
inline constexpr char StartProgram[] = "Start program:";
} // namespace actiontext

QString actionPrefix(ActionKind kind);
bool actionTakesArgument(ActionKind kind);

// The stored text: the prefix alone for a kind without an argument (argument ignored), else the prefix,
// one blank and the argument (which may be empty: "Play Sound: ").
QString ActionText(ActionKind kind, const QString& argument = {});

} // namespace wl
