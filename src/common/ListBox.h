#pragma once

// A list box: entries addressed by a 0-based index; ListIndex -1 means no selection.

#include <QListWidget>
#include <functional>

namespace wl {

class ListBox final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)

public:
    explicit ListBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    // The entries at the end, in order, as one change of the list.
    void AddItems(const QStringList& texts);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    // Setting the index by code runs Click, as a user's click would.
    void setListIndex(int index);
    QString Text() const;

    std::function<void()> Click;

private:
    bool m_settingByCode = false;
};

} // namespace wl
