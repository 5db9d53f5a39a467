#pragma once

// Names are compared without regard to letter case, as Windows compares file names. Most names are ASCII:
// they are folded by a plain loop, the others by the toolkit's case folding.

#include <QString>

namespace wl {

// True when every character of text is ASCII.
inline bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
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
    for (qsizetype i = firstCapital; i < size; ++i) {
        const char16_t c = out[i].unicode();
        if (c >= u'A' && c <= u'Z')
            out[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return folded;
}

} // namespace wl
