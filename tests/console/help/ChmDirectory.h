#pragma once

// Reads the directory of a compiled help file (ITSF): the names of its files and the uncompressed files of
// its first content section (#SYSTEM and the like). The compressed section is not unpacked.

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

namespace wl::testing {

class ChmDirectory {
public:
    struct Entry {
        quint64 section = 0;
        quint64 offset = 0;
        quint64 length = 0;
    };

    // Empty, with error() set, when the bytes are not a compiled help file.
    static ChmDirectory read(const QByteArray& file);

    const QString& error() const { return m_error; }
    const std::map<QString, Entry>& entries() const { return m_entries; }
    bool contains(const QString& name) const { return m_entries.count(name) > 0; }
    // The bytes of a file of the uncompressed section; nullopt for another section or a missing file.
    std::optional<QByteArray> uncompressed(const QString& name) const;

private:
    QByteArray m_file;
    quint64 m_contentOffset = 0;
    std::map<QString, Entry> m_entries;
    QString m_error;
};

// The records of #SYSTEM: code and data.
std::map<int, QByteArray> systemRecords(const QByteArray& system);

} // namespace wl::testing
