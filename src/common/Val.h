#pragma once

// The toolkit's Val(): the number at the start of a text, 0 when there is none. Blanks, tabs and line
// feeds are skipped wherever they stand ("1 2" is 12); then an optional sign, digits, an optional decimal
// part and an optional exponent (E or D); reading stops at the first other character. A number too large
// for a double comes back as an infinity: check the range before converting to an integer.

#include <QString>

namespace wl {

double val(const QString& text);

// The toolkit's Trim: removes leading and trailing blanks (not tabs or line breaks).
QString trimBlanks(const QString& text);

} // namespace wl
