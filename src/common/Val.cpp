/*
 * Reads the number at the start of a text by copying the accepted characters into a plain string,
 * which the C library then converts. Cursor hides the skipped characters, so val sees only those
 * that count. trimBlanks works on its own and strips spaces alone.
 */
#include "common/Val.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace wl {

namespace {

bool skipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the text without the skipped characters.
class Cursor {
public:
    explicit Cursor(const QString& text) : m_text(text) { skip(); }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // At the end this is the null character, which is no digit, sign, point or exponent letter, so
    // the loops in val stop without an end check of their own.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    void next()
    {
        ++m_pos;
        skip();
    }

private:
    void skip()
    {
        while (m_pos < m_text.size() && skipped(m_text.at(m_pos)))
            ++m_pos;
    }
    // Only a reference: the text must outlive the cursor.
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

double val(const QString& text)
{
    Cursor in(text);
    std::string number;
    if (in.peek() == u'+' || in.peek() == u'-') {
        if (in.peek() == u'-')
            number += '-';
        in.next();
    }
    bool anyDigit = false;
    while (digit(in.peek())) {
        number += static_cast<char>(in.peek().unicode());
        anyDigit = true;
        in.next();
    }
    if (in.peek() == u'.') {
        number += '.';
        in.next();
        while (digit(in.peek())) {
            number += static_cast<char>(in.peek().unicode());
            anyDigit = true;
            in.next();
        }
    }
    // A lone sign or point is no number, while "-.5" and "5." each have a digit and go on.
    if (!anyDigit)
        return 0.0;
    const QChar e = in.peek();
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        // Built apart and added only once it has a digit, so "5e+" gives 5. D is written as e,
        // which the conversion understands: "1d3" becomes "1e3", 1000.
        std::string exponent = "e";
        in.next();
        if (in.peek() == u'+' || in.peek() == u'-') {
            exponent += static_cast<char>(in.peek().unicode());
            in.next();
        }
        bool expDigit = false;
        while (digit(in.peek())) {
            exponent += static_cast<char>(in.peek().unicode());
            expDigit = true;
            in.next();
        }
        if (expDigit)
            number += exponent;
    }
    // The C locale: the decimal point is '.' whatever the user's locale.
#ifdef _WIN32
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(number.c_str(), nullptr, cLocale);
#else
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, cLocale);
#endif
}

QString trimBlanks(const QString& text)
{
    // For a text of blanks only, first reaches last and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace wl
