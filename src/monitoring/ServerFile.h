#pragma once

// A server's monitoring file: its service records, then the properties block from "[Properties:]" to
// "[EOF]". The first line that is exactly the marker ends the records.

#include "monitoring/ServiceRecord.h"

#include <QStringList>
#include <vector>

namespace wl {

class ServerFile final {
public:
    ServerFile() = delete;

    static constexpr char PropertiesMarker[] = "[Properties:]";

    // The properties block with every value empty, 16 lines.
    static QStringList propertiesTemplate();

    // The records among the lines: those before the marker whose last character is ";", in order.
    static std::vector<ServiceRecord> records(const QStringList& lines);
    // The same from the file's ANSI bytes, split into lines as TextFiles::readAllLines() splits them.
    static std::vector<ServiceRecord> records(const QByteArray& content);

    // The start-up normalisation of the lines: the empty lines before the marker go, everything from the
    // marker on stays, and the template follows when no marker was there. Applying it twice changes nothing.
    static QStringList normalised(const QStringList& lines);
    // The file's bytes are what the normalisation of their lines writes: every line ended by CR LF, no empty
    // line before the marker, the marker there. Looked at without cutting the lines.
    static bool isNormalised(const QByteArray& content);
};

} // namespace wl
