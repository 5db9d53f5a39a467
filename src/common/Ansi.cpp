#include "common/Ansi.h"

#include "platform/AnsiCodePage.h"

namespace wl {

namespace {

QString decode(const char* data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(platform::ansi::toUnicode(static_cast<unsigned char>(data[i])));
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

QByteArray toAnsi(const QString& text)
{
    const std::string bytes = platform::ansi::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace wl
