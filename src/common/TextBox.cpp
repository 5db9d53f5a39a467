/*
 * Keeps the text in m_text and uses the line edit as its view. Code writes m_text first and the
 * widget after, at once or when shown; typing comes back through onEdited.
 */
#include "common/TextBox.h"

#include <QShowEvent>

namespace wl {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::onEdited);
}

void TextBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    afterTextChange();
}

void TextBox::appendText(const QString& text)
{
    if (text.isEmpty())
        return;
    m_text += text;
    afterTextChange();
}

void TextBox::afterTextChange()
{
    if (!m_store || isVisible())
        showText();
    else
        m_stale = true;
    if (Change)
        Change();
}

void TextBox::showText()
{
    // The line edit emits textChanged inside this call; the flag keeps onEdited from taking it for
    // typing.
    m_writing = true;
    QLineEdit::setText(m_text);
    m_writing = false;
    m_stale = false;
}

void TextBox::showEvent(QShowEvent* event)
{
    if (m_stale)
        showText();
    QLineEdit::showEvent(event);
}

void TextBox::onEdited(const QString& text)
{
    if (m_writing || text == m_text)
        return;
    m_text = text;
    if (Change)
        Change();
}

} // namespace wl
