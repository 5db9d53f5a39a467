/*
 * Reads the directory of a CHM file held in memory and hands out the files stored in it
 * uncompressed. read() checks the headers, then walks the PMGL chunks and maps each name to its
 * section, offset and length; uncompressed() uses that map to cut bytes from the kept copy of the
 * file. A failed check sets the error text and returns at once, with the entries gathered so far
 * still in the map. systemRecords() works on its own, splitting a block of bytes into numbered
 * records.
 */
#include "ChmDirectory.h"

#include <QtEndian>

namespace wl::testing {

namespace {

constexpr int kItsfHeaderLength = 0x60;
constexpr int kItspHeaderLength = 0x54;
constexpr int kPmglHeaderLength = 0x14;

// No bounds check here: the caller must already know that four bytes lie at this position.
quint32 dword(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint64 qword(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

// A variable-length number: seven bits a byte, the most significant first, the top bit set on all but
// the last byte.
bool encint(const QByteArray& b, qsizetype& at, qsizetype end, quint64& value)
{
    value = 0;
    for (int i = 0; i < 10 && at < end; ++i) {
        const auto byte = static_cast<quint8>(b[at++]);
        // The bytes 0x81 0x00 give 1 first, then 1 * 128 + 0 = 128.
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    // The bytes ended, or ten passed without a last one; the position has moved on by then.
    return false;
}

} // namespace

ChmDirectory ChmDirectory::read(const QByteArray& file)
{
    ChmDirectory d;
    d.m_file = file;
    // The length is tested first because the header fields are read unchecked; the last one ends
    // at 0x58 + 8 = 0x60.
    if (file.size() < kItsfHeaderLength || !file.startsWith("ITSF") || dword(file, 4) != 3) {
        d.m_error = QStringLiteral("no ITSF version 3 header");
        return d;
    }
    const quint64 directoryOffset = qword(file, 0x48);
    const quint64 directoryLength = qword(file, 0x50);
    d.m_contentOffset = qword(file, 0x58);
    if (directoryOffset + directoryLength > quint64(file.size()) || directoryLength < kItspHeaderLength ||
        file.mid(qsizetype(directoryOffset), 4) != "ITSP") {
        d.m_error = QStringLiteral("no ITSP directory inside the file");
        return d;
    }
    const auto dir = qsizetype(directoryOffset);
    const quint32 chunkSize = dword(file, dir + 0x10);
    const quint32 chunks = dword(file, dir + 0x2C);
    // The minimum size keeps the subtraction for the free space below from wrapping. Two chunks of
    // 4096 need 84 + 8192 = 8276 bytes.
    if (chunkSize < kPmglHeaderLength || kItspHeaderLength + quint64(chunkSize) * chunks > directoryLength) {
        d.m_error = QStringLiteral("directory chunks outside the directory");
        return d;
    }
    for (quint32 c = 0; c < chunks; ++c) {
        const qsizetype chunk = dir + kItspHeaderLength + qsizetype(c) * chunkSize;
        if (file.mid(chunk, 4) != "PMGL")
            continue; // an index chunk
        const quint32 freeSpace = dword(file, chunk + 4);
        if (freeSpace > chunkSize - kPmglHeaderLength) {
            d.m_error = QStringLiteral("chunk %1: free space larger than the chunk").arg(c);
            return d;
        }
        // Free space lies at the chunk's end: 4096 bytes with 100 free stop the entries at 3996.
        const qsizetype end = chunk + chunkSize - freeSpace;
        qsizetype at = chunk + kPmglHeaderLength;
        while (at < end) {
            quint64 nameLength = 0;
            Entry e;
            if (!encint(file, at, end, nameLength) || at + qsizetype(nameLength) > end) {
                d.m_error = QStringLiteral("chunk %1: a name runs past the chunk").arg(c);
                return d;
            }
            const QString name = QString::fromUtf8(file.mid(at, qsizetype(nameLength)));
            at += qsizetype(nameLength);
            if (!encint(file, at, end, e.section) || !encint(file, at, end, e.offset) ||
                !encint(file, at, end, e.length)) {
                d.m_error = QStringLiteral("chunk %1: the entry of %2 runs past the chunk").arg(c).arg(name);
                return d;
            }
            // A name met again replaces its earlier entry.
            d.m_entries[name] = e;
        }
    }
    if (d.m_entries.empty())
        d.m_error = QStringLiteral("an empty directory");
    return d;
}

std::optional<QByteArray> ChmDirectory::uncompressed(const QString& name) const
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || it->second.section != 0)
        return std::nullopt;
    // Entry offsets count from the content offset in the header, not from the start of the file.
    const quint64 start = m_contentOffset + it->second.offset;
    if (start + it->second.length > quint64(m_file.size()))
        return std::nullopt;
    return m_file.mid(qsizetype(start), qsizetype(it->second.length));
}

std::map<int, QByteArray> systemRecords(const QByteArray& system)
{
    std::map<int, QByteArray> records;
    qsizetype at = 4; // the version
    // Each record is a two-byte code, a two-byte length and that many bytes. Input shorter than
    // eight bytes gives an empty map.
    while (at + 4 <= system.size()) {
        const int code = qFromLittleEndian<quint16>(system.constData() + at);
        const int length = qFromLittleEndian<quint16>(system.constData() + at + 2);
        at += 4;
        // A record cut short ends the walk, and those before it are kept.
        if (at + length > system.size())
            break;
        records[code] = system.mid(at, length);
        at += length;
    }
    return records;
}

} // namespace wl::testing
