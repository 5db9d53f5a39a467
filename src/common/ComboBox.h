#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;

namespace wl {

// A drop-down list with a text. Selecting an entry (by the user or by setting ListIndex) runs Click.
class ComboBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComboBox)

public:
    explicit ComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const { return m_index; }
    void setListIndex(int index);
    QString Text() const { return m_text; }
    void setText(const QString& text);

    std::function<void()> Click;

private:
    void refresh();
    void showIndex();
    QComboBox* m_box;
    QStringList m_items;
    QString m_text;
    int m_index = -1;
};

} // namespace wl
