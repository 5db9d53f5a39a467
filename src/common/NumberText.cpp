/*
 * Holds a number either as the text it was given or as an integer and converts it only when asked,
 * so a text such as "007" is given back unchanged.
 */
#include "common/NumberText.h"

#include "common/Val.h"

namespace wl {

NumberText NumberText::fromText(const QString& text)
{
    NumberText n;
    n.setText(text);
    return n;
}

NumberText NumberText::fromNumber(qint64 number)
{
    NumberText n;
    n.setNumber(number);
    return n;
}

bool NumberText::isEmpty() const
{
    if (std::holds_alternative<std::monostate>(m_held))
        return true;
    if (const QString* text = std::get_if<QString>(&m_held))
        return text->isEmpty();
    return false;
}

QString NumberText::text() const
{
    if (const QString* text = std::get_if<QString>(&m_held))
        return *text;
    if (const qint64* number = std::get_if<qint64>(&m_held))
        return QString::number(*number);
    return {};
}

double NumberText::value() const
{
    // The text is converted anew at each call; an integer beyond 2^53 may lose its last digits in
    // the double.
    if (const QString* text = std::get_if<QString>(&m_held))
        return val(*text);
    if (const qint64* number = std::get_if<qint64>(&m_held))
        return static_cast<double>(*number);
    return 0.0;
}

} // namespace wl
