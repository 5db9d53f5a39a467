#pragma once

// Names are compared without regard to letter case, as Windows compares file names. Most names are ASCII:
// they are folded by a plain loop, the others by the toolkit's case folding.

#include <QString>

namespace wl {

// An ASCII character in lower case; any other as it is.
constexpr char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// text case-folded. An ASCII text without capitals comes back shared, without a copy.
inline QString foldedName(const QString& text)
{
    const QChar* at = text.constData();
    const qsizetype size = text.size();
    qsizetype firstCapital = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = at[i].unicode();
        if (c >= 0x80)
            return text.toCaseFolded();
        if (firstCapital < 0 && c >= u'A' && c <= u'Z')
            firstCapital = i;
    }
    if (firstCapital < 0)
        return text;
    QString folded = text;
    QChar* out = folded.data();
    for (qsizetype i = firstCapital; i < size; ++i)
        out[i] = QChar(asciiLower(out[i].unicode()));
    return folded;
}

} // namespace wl
