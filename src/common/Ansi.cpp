#include "common/Ansi.h"

namespace wl {

QString fromAnsi(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString fromAnsi(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray toAnsi(const QString& text)
{
    return text.toLatin1();
}

} // namespace wl
