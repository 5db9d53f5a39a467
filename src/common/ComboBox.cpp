/*
 * Wraps a QComboBox but keeps its own entries, text and index, which are the state that counts;
 * the inner box is made to follow them. User choices and setListIndex take the same path, ending
 * in Click when the selection changes to an entry.
 */
#include "common/ComboBox.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wl {

ComboBox::ComboBox(QWidget* parent) : QWidget(parent), m_box(new QComboBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    // Qt emits activated for the user's choices, not for setCurrentIndex, so showIndex does not
    // lead back here.
    connect(m_box, &QComboBox::activated, this, [this](int index) { setListIndex(index); });
}

void ComboBox::AddItem(const QString& text)
{
    m_items.push_back(text);
    // One entry more, not the list made anew: filling the chooser costs what its entries cost.
    const QSignalBlocker block(m_box);
    m_box->addItem(text);
    // Qt selects the first entry added to an empty box by itself; this puts back the -1 held in
    // m_index.
    if (m_box->currentIndex() != m_index)
        m_box->setCurrentIndex(m_index);
}

void ComboBox::Clear()
{
    m_items.clear();
    m_index = -1;
    m_text.clear();
    refresh();
}

int ComboBox::ListCount() const
{
    return static_cast<int>(m_items.size());
}

QString ComboBox::List(int index) const
{
    return index >= 0 && index < ListCount() ? m_items[index] : QString();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        return;
    const bool changed = index != m_index;
    m_index = index;
    // Index -1 drops the selection but leaves the text as it was.
    if (index >= 0)
        m_text = m_items[index];
    showIndex();
    if (changed && index >= 0 && Click)
        Click();
}

void ComboBox::setText(const QString& text)
{
    m_text = text;
    // The first equal entry becomes the selection, or -1 when none matches; Click does not run.
    m_index = static_cast<int>(m_items.indexOf(text));
    showIndex();
}

void ComboBox::showIndex()
{
    const QSignalBlocker block(m_box);
    m_box->setCurrentIndex(m_index);
}

void ComboBox::refresh()
{
    const QSignalBlocker block(m_box);
    m_box->clear();
    m_box->addItems(m_items);
    m_box->setCurrentIndex(m_index);
}

} // namespace wl
