/*
 * Presents a tree widget as a flat list with 1-based rows, where index 0 means no row. Methods
 * that take an index go through row(), so one out of range reads as empty and writes nothing. Rows
 * added while the view is on screen open a batch: painting stops and layout is put off until the
 * timer runs showPendingRows(). Searches by text use a hash that findItem() builds when needed;
 * the model's signals extend it for rows added at the end and drop it for changes that could make
 * it wrong.
 */
#include "common/ListView.h"

#include "common/ColumnFit.h"
#include "common/FoldedName.h"
#include "common/Form.h"
#include "common/ImageList.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <algorithm>
#include <QMouseEvent>

namespace wl {

namespace {
// Data kept in column 0 beside the visible text. A row where it was never set reads as 0 for the
// picture and false for ghosted.
constexpr int IconRole = Qt::UserRole + 1;
constexpr int GhostRole = Qt::UserRole + 2;

// Of rows with equal keys the first stays, so a search gives the lowest index as long as rows are
// entered in ascending order.
void keepFirst(QHash<QString, int>& rows, const QString& key, int row)
{
    if (!rows.contains(key))
        rows.insert(key, row);
}
} // namespace

int vbMouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The values are bits that add up: Shift with Ctrl gives 3, all three keys give 7.
int vbShiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    header()->setStretchLastSection(false);

    m_batch.setSingleShot(true);
    m_batch.setInterval(BatchIntervalMs);
    connect(&m_batch, &QTimer::timeout, this, [this] { showPendingRows(); });

    QAbstractItemModel* rows = model();
    // A valid parent means child rows, which have no index in this list.
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            rowsAdded(first, last);
    });
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
                // Only the text of column 0 is indexed. An empty role list means that anything may
                // have changed, so it drops the index too; a new picture or colour does not.
                if (topLeft.column() == 0 && (roles.isEmpty() || roles.contains(Qt::DisplayRole)))
                    dropIndex();
            });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { dropIndex(); });
    connect(rows, &QAbstractItemModel::rowsMoved, this, [this] { dropIndex(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { dropIndex(); });
    connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { dropIndex(); });
}

ListView::~ListView()
{
    // The tree view clears its rows after this object is gone: its model must not call back into it then.
    disconnect(model(), nullptr, this, nullptr);
}

void ListView::showPendingRows()
{
    m_batch.stop();
    // The next batch lasts twenty times this layout, so that laying out a long list takes a small share of
    // the time however many rows it holds.
    QElapsedTimer layout;
    layout.start();
    executeDelayedItemsLayout();
    // A layout of 30 ms asks for 600 ms, unless BatchIntervalMs is longer; one of 300 ms asks for
    // 6000 and gets the limit of 5000.
    m_batch.setInterval(static_cast<int>(std::clamp<qint64>(20 * layout.elapsed(), BatchIntervalMs, 5000)));
    // Painting is turned on again only if rowsAdded() turned it off, not when a caller did.
    if (m_suspended) {
        m_suspended = false;
        setUpdatesEnabled(true);
    }
}

void ListView::timerEvent(QTimerEvent* event)
{
    // Marks the time in which the view handles its own timers, so that doItemsLayout() can tell a
    // deferred layout from one that is needed now.
    m_inTimer = true;
    QTreeWidget::timerEvent(event);
    m_inTimer = false;
}

void ListView::doItemsLayout()
{
    // The view's own deferred layout, while a batch of rows is open: left pending, so that whatever needs
    // the rows' places still lays them out first.
    if (m_inTimer && m_batch.isActive()) {
        scheduleDelayedItemsLayout();
        return;
    }
    QTreeWidget::doItemsLayout();
}

void ListView::rowsAdded(int first, int last)
{
    // The first row of a burst opens the batch; the rows after it find the timer running and join.
    if (m_batched && isVisible() && !m_batch.isActive()) {
        if (updatesEnabled()) {
            m_suspended = true;
            setUpdatesEnabled(false);
        }
        m_batch.start();
    }
    if (!m_indexed)
        return;
    // Rows put in before others shift the indexes of those behind them, so the whole hash goes.
    // With five rows now, first 3 and last 4 are the end of the list and enter as indexes 4 and 5.
    if (last + 1 != count()) {
        dropIndex();
        return;
    }
    for (int r = first; r <= last; ++r)
        keepFirst(m_rowOfText, foldedName(topLevelItem(r)->text(0)), r + 1);
}

void ListView::addColumn(const QString& caption, int widthTwips)
{
    // The count before the new column is also that column's 0-based position.
    const int column = QTreeWidget::columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    setColumnWidth(column, ColumnFit::headerWidth(*header(), column, widthTwips));
}

QTreeWidgetItem* ListView::row(int index) const
{
    // The one place where 1-based indexes become the tree's 0-based ones.
    return index >= 1 && index <= count() ? topLevelItem(index - 1) : nullptr;
}

int ListView::addItem(const QString& text, int smallIcon)
{
    return addRow({text}, smallIcon);
}

int ListView::addRow(const QStringList& texts, int smallIcon, const QList<int>& coloured, const QColor& colour)
{
    if (QTreeWidget::columnCount() == 0)
        setColumnCount(1);
    // The row is whole before it goes in: the row's index sees its text, and the view hears of it once. A row
    // without a picture holds none (it takes less memory).
    auto* item = new QTreeWidgetItem(texts);
    if (smallIcon != 0) {
        item->setData(0, IconRole, smallIcon);
        item->setIcon(0, picture(smallIcon, false));
    }
    for (const int sub : coloured)
        item->setForeground(sub, brush(colour));
    addTopLevelItem(item);
    // The row went in at the end, so the count is its index.
    return count();
}

void ListView::removeItem(int index)
{
    // Deleting the item takes it out of the tree, which signals the removal and so drops the text
    // index. For an index out of range this deletes null, which does nothing.
    delete row(index);
}

void ListView::clearRows()
{
    QTreeWidget::clear();
}

QString ListView::text(int index) const
{
    auto* r = row(index);
    return r ? r->text(0) : QString();
}

void ListView::setText(int index, const QString& text)
{
    if (auto* r = row(index))
        r->setText(0, text);
}

int ListView::smallIcon(int index) const
{
    auto* r = row(index);
    return r ? r->data(0, IconRole).toInt() : 0;
}

// Gives an empty icon when there is no image list or the index is not in it. A ghosted picture is
// drawn anew in the disabled look at 16 by 16 pixels.
QIcon ListView::picture(int icon, bool ghosted) const
{
    QIcon pic = m_images ? m_images->icon(icon) : QIcon();
    if (ghosted && !pic.isNull())
        pic = QIcon(pic.pixmap(16, 16, QIcon::Disabled));
    return pic;
}

void ListView::setSmallIcon(int index, int icon)
{
    auto* r = row(index);
    if (!r)
        return;
    // The picture the row shows already: the row is left as it is and not painted again.
    if (r->data(0, IconRole).toInt() == icon)
        return;
    r->setData(0, IconRole, icon);
    // Built with the row's ghosted state, so a new picture does not undo the greying.
    r->setIcon(0, picture(icon, ghosted(index)));
}

bool ListView::ghosted(int index) const
{
    auto* r = row(index);
    return r && r->data(0, GhostRole).toBool();
}

void ListView::setGhosted(int index, bool ghosted)
{
    auto* r = row(index);
    if (!r)
        return;
    r->setData(0, GhostRole, ghosted);
    // An empty brush removes the row's own colour, and the text returns to the view's normal one.
    // Either way a colour set earlier for column 0 is lost.
    r->setForeground(0, ghosted ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
    r->setIcon(0, picture(smallIcon(index), ghosted));
}

QString ListView::subItem(int index, int sub) const
{
    auto* r = row(index);
    return r ? r->text(sub) : QString();
}

void ListView::setSubItem(int index, int sub, const QString& text)
{
    if (auto* r = row(index))
        r->setText(sub, text);
}

QColor ListView::subItemColor(int index, int sub) const
{
    auto* r = row(index);
    return r ? r->foreground(sub).color() : QColor();
}

void ListView::setSubItemColor(int index, int sub, const QColor& color)
{
    auto* r = row(index);
    if (!r)
        return;
    r->setForeground(sub, brush(color));
}

// Keeps one brush per colour, so that rows of the same colour share it. The reference points into
// m_brushes: use it before the next call, which may insert.
const QBrush& ListView::brush(const QColor& color)
{
    auto found = m_brushes.find(color.rgba());
    if (found == m_brushes.end())
        found = m_brushes.insert(color.rgba(), QBrush(color));
    return *found;
}

int ListView::findItem(const QString& text) const
{
    // The hash is built at the first search after it was dropped, so a run of changes costs one
    // rebuild. With rows "Abc", "x" and "ABC", a search for "abc" gives 1; an unknown text gives
    // 0.
    if (!m_indexed) {
        m_rowOfText.clear();
        m_rowOfText.reserve(count());
        for (int i = 1; i <= count(); ++i)
            keepFirst(m_rowOfText, foldedName(this->text(i)), i);
        m_indexed = true;
    }
    return m_rowOfText.value(foldedName(text), 0);
}

int ListView::selectedIndex() const
{
    auto* current = currentItem();
    // The tree answers -1 for an item that is not a top-level row, which becomes 0 here.
    return current ? indexOfTopLevelItem(current) + 1 : 0;
}

bool ListView::isSelected(int index) const
{
    auto* r = row(index);
    return r && r->isSelected();
}

void ListView::selectItem(int index)
{
    auto* r = row(index);
    if (!r)
        return;
    setCurrentItem(r);
    r->setSelected(true);
    scrollToItem(r);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    // The tree goes first, so that MouseDown already finds the new current row.
    QTreeWidget::mousePressEvent(event);
    m_pressed = true;
    if (MouseDown) {
        const QPoint p = event->position().toPoint();
        // Positions are handed on in twips: a press at pixel 10, 4 arrives as 150, 60.
        MouseDown(vbMouseButton(event->button()), vbShiftState(event->modifiers()), p.x() * TwipsPerPixel,
                  p.y() * TwipsPerPixel);
    }
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const bool wasPressed = m_pressed;
    // Cleared before Click runs, and by the release of any button. Only a release that follows a
    // press handled here can be a click.
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton && Click)
        Click();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && DblClick)
        DblClick();
}

} // namespace wl
