/*
 * Wraps the toolkit's list so that a user's click and an index set by code both end in the Click
 * callback, which may be empty.
 */
#include "common/ListBox.h"


namespace wl {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (Click)
            Click();
    });
}

void ListBox::AddItem(const QString& text)
{
    addItem(text);
}

void ListBox::AddItems(const QStringList& texts)
{
    addItems(texts);
}

void ListBox::RemoveItem(int index)
{
    // takeItem() gives up ownership of the entry, so it is deleted here; an index out of range
    // does nothing.
    if (index >= 0 && index < count())
        delete takeItem(index);
}

void ListBox::Clear()
{
    clear();
}

QString ListBox::List(int index) const
{
    auto* entry = item(index);
    return entry ? entry->text() : QString();
}

void ListBox::setListIndex(int index)
{
    // -1 is let through: it clears the selection, without running Click.
    if (index < -1 || index >= count())
        return;
    setCurrentRow(index);
    if (index >= 0 && Click)
        Click();
}

QString ListBox::Text() const
{
    return List(currentRow());
}

} // namespace wl
