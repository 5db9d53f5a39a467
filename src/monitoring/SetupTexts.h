#pragma once

// Texts shared by the setup window and the Setup Alert window, and the test of what a record field can hold.

#include "common/ServerFilePath.h"

#include <QString>

namespace wl::setuptext {

inline constexpr char Title[] = "Wardline";
inline constexpr char SelectService[] = "Please select a Service!        ";
inline constexpr char ItemExists[] = "Item already exists          ";
inline constexpr char SelectServiceHint[] = "Select service to be monitored";
inline constexpr char FramePrefix[] = "Monitoring Options for Service : ";
// A record field ends at ";", so no name or argument may hold one.
inline constexpr char NoSemicolonInService[] = "A service whose name holds the character ; can not be monitored !";
inline constexpr char NoSemicolonInAction[] = "An action can not hold the character ; !";
// The Setup Alert window's OK finds the setup window changed since the window was opened.
inline constexpr char OtherServerShown[] =
    "The setup window shows another server now, nothing was changed !";
inline constexpr char EditedServiceMoved[] =
    "The edited service has been moved or removed meanwhile, nothing was changed !";

// The services pane's captions, each followed by the listed server.
inline constexpr char ActiveCaption[] = "Active Services on : ";
inline constexpr char AllCaption[] = "All Registered Services on : ";

// Whether the services pane's caption says that it lists this server.
inline bool captionLists(const QString& caption, const QString& server)
{
    return !server.isEmpty() && (caption.compare(QLatin1String(ActiveCaption) + server, Qt::CaseInsensitive) == 0 ||
                                 caption.compare(QLatin1String(AllCaption) + server, Qt::CaseInsensitive) == 0);
}

inline bool fitsRecord(const QString& field)
{
    return !field.contains(u';');
}

// A line break or another control character in a name would break the record's line and the files it goes
// to: a service with such a name is not offered for watching, and an action cannot hold one.
inline constexpr char NoControlInService[] = "A service whose name holds a control character can not be monitored !";
inline constexpr char NoControlInAction[] = "An action can not hold a control character !";

inline bool offeredForWatching(const QString& displayName, const QString& keyName)
{
    return !holdsControlCharacter(displayName) && !holdsControlCharacter(keyName);
}

} // namespace wl::setuptext
