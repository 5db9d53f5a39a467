#include "common/TextBox.h"

namespace wl {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::onEdited);
}

void TextBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_writing = true;
    QLineEdit::setText(text);
    m_writing = false;
    m_text = text;
    if (Change)
        Change();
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
