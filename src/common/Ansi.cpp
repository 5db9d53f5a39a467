/*
 * Converts between ANSI bytes and QString through the platform's code page. The fromAnsi overloads
 * share decode, while toAnsi, appendAnsi and toAnsiString all go through writeAnsi, which checks
 * no bounds: each sizes its buffer for the worst case first and cuts it to the written length
 * afterwards.
 */
#include "common/Ansi.h"

#include "platform/AnsiCodePage.h"

namespace wl {

namespace {

QString decode(const char* data, qsizetype size)
{
    // Empty without a buffer of its own, as every empty field of a file.
    if (size <= 0)
        return QStringLiteral("");
    // In a multi-byte code page one character may span several bytes, so the text is converted
    // whole instead of byte by byte.
    if (!platform::ansi::singleByte())
        return QString::fromStdU16String(
            platform::ansi::toUtf16(std::string_view(data, static_cast<std::size_t>(size))));
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        // Plain char may be signed: without the cast 0xE9 would be negative and pass the ASCII
        // test below.
        const auto byte = static_cast<unsigned char>(data[i]);
        out[i] = QChar(byte < 0x80 ? char16_t(byte) : platform::ansi::toUnicode(byte));
    }
    return text;
}

} // namespace

QString fromAnsi(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

QString fromAnsi(const std::string& bytes)
{
    return decode(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString fromAnsi(const char* bytes, qsizetype size)
{
    return decode(bytes, size);
}

QByteArray toAnsi(const QString& text)
{
    QByteArray bytes;
    appendAnsi(bytes, text);
    return bytes;
}

std::string toAnsiString(QStringView text)
{
    std::string bytes(static_cast<std::size_t>(text.size()) * platform::ansi::maxBytesPerUnit(), '\0');
    bytes.resize(static_cast<std::size_t>(writeAnsi(text, bytes.data()) - bytes.data()));
    return bytes;
}

void appendAnsi(QByteArray& bytes, QStringView text)
{
    const qsizetype start = bytes.size();
    // With 3 bytes present, 4 characters and at most 2 bytes each, this grows to 11; if 5 are
    // written, the truncate leaves 8.
    bytes.resize(start + maxAnsiSize(text.size()));
    bytes.truncate(writeAnsi(text, bytes.data() + start) - bytes.constData());
}

qsizetype maxAnsiSize(qsizetype size)
{
    return size * static_cast<qsizetype>(platform::ansi::maxBytesPerUnit());
}

char* writeAnsi(QStringView text, char* out)
{
    return out + platform::ansi::fromUtf16(
                     std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())),
                     out);
}

} // namespace wl
