#pragma once

// A list view in report view: rows with a text, a small image from an image list, sub-items with their own
// colours, and a ghosted (dimmed) mark. Rows are addressed by a 1-based index; 0 means "no row". The
// selected row is the view's current row; it may exist without being selected (isSelected()).
// Mouse-down reports the button after the view has moved its selection; click follows on release.

#include <QColor>
#include <QHash>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace wl {

class ImageList;

// A mouse button as the toolkit's mouse events number it (1 left, 2 right, 4 middle, 0 other) and the
// shift state (1 Shift, 2 Ctrl, 4 Alt).
int vbMouseButton(Qt::MouseButton button);
int vbShiftState(Qt::KeyboardModifiers modifiers);

class ListView final : public QTreeWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListView)

public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    void setImageList(const ImageList* images) { m_images = images; }
    // Adds a column header of the given width in twips, wider where the caption needs more.
    void addColumn(const QString& caption, int widthTwips);
    int columnCount() const { return QTreeWidget::columnCount(); }
    void setHeaderHidden(bool hidden) { QTreeWidget::setHeaderHidden(hidden); }

    int count() const { return topLevelItemCount(); }
    // Adds a row at the end and returns its index.
    int addItem(const QString& text, int smallIcon = 0);
    // Adds a row at the end with its text and the texts of its sub-items, in one step; returns its index. The
    // sub-items numbered in coloured have their text in colour.
    int addRow(const QStringList& texts, int smallIcon = 0, const QList<int>& coloured = {},
               const QColor& colour = QColor());
    void removeItem(int index);
    void clearRows();

    QString text(int index) const;
    void setText(int index, const QString& text);
    int smallIcon(int index) const;
    void setSmallIcon(int index, int icon);
    bool ghosted(int index) const;
    void setGhosted(int index, bool ghosted);
    QString subItem(int index, int sub) const;
    void setSubItem(int index, int sub, const QString& text);
    QColor subItemColor(int index, int sub) const;
    void setSubItemColor(int index, int sub, const QColor& color);

    // The first row whose whole text equals text, ignoring letter case; 0 when none. Kept in an index that
    // follows the rows added at the end and is made afresh after any other change.
    int findItem(const QString& text) const;
    // The current row (0 when none) and whether it is selected.
    int selectedIndex() const;
    bool isSelected(int index) const;
    void selectItem(int index);

    // Rows added while the view is on screen are laid out and painted together, at most every interval (longer
    // for a list that takes long to lay out): adding a row then costs the same however many rows it holds. Finding, measuring or hitting a
    // row lays the rows out at once; showPendingRows() paints them now.
    void setBatchedRows(bool batched) { m_batched = batched; }
    void showPendingRows();
    static constexpr int BatchIntervalMs = 100;

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int button, int shift, int x, int y)> MouseDown;

    void doItemsLayout() override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* row(int index) const;
    QIcon picture(int icon, bool ghosted) const;
    const QBrush& brush(const QColor& color);
    void rowsAdded(int first, int last);
    void dropIndex() { m_indexed = false; }

    const ImageList* m_images = nullptr;
    mutable QHash<QString, int> m_rowOfText; // case-folded text: its first row
    QHash<QRgb, QBrush> m_brushes;           // one shared brush a colour, not one a sub-item
    mutable bool m_indexed = false;
    bool m_batched = false;
    bool m_inTimer = false;
    bool m_suspended = false; // painting held back for the batch
    QTimer m_batch; // ends the batch of rows: lays them out and paints them
    bool m_pressed = false;
};

} // namespace wl
