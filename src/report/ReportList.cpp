#include "report/ReportList.h"

#include "common/ColumnFit.h"
#include "common/Form.h"
#include "common/ListView.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSet>
#include <algorithm>
#include <vector>

namespace wl {

namespace {

// The coloured cells: Computer, Service and State.
constexpr int FirstColouredCell = 2;
constexpr int ColouredCells = 3;

// Rows live in chunks that never move, so that a growing list copies no rows.
constexpr int ChunkBits = 12;
constexpr quint32 ChunkSize = 1u << ChunkBits;

struct Row {
    ReportList::Cells cells;
    std::array<QRgb, ColouredCells> colours{}; // 0: no colour of its own
};

} // namespace

// The rows behind the list: a store of rows in the order they came and the list's order over them. Rows
// not yet in the list (pending) are the newest of the store.
class ReportRows final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_order.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= ReportList::CellCount)
            return {};
        const Row& r = row(index.row());
        if (role == Qt::DisplayRole)
            return r.cells[static_cast<std::size_t>(index.column())];
        if (role == Qt::ForegroundRole) {
            const int coloured = index.column() - FirstColouredCell;
            if (coloured >= 0 && coloured < ColouredCells && r.colours[static_cast<std::size_t>(coloured)] != 0)
                return QBrush(QColor::fromRgba(r.colours[static_cast<std::size_t>(coloured)]));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void setHeaders(const QStringList& headers)
    {
        beginResetModel();
        m_headers = headers;
        m_sortColumn = -1;
        dropRows();
        endResetModel();
    }
    QString header(int column) const { return column >= 0 && column < m_headers.size() ? m_headers[column] : QString(); }

    void add(const ReportList::Cells& cells, const QColor& colour)
    {
        if (m_stored % ChunkSize == 0)
            m_chunks.push_back(std::make_unique<Row[]>(ChunkSize));
        Row& r = stored(m_stored++);
        for (std::size_t c = 0; c < cells.size(); ++c)
            r.cells[c] = shared(cells[c]);
        r.colours.fill(colour.isValid() ? colour.rgba() : 0);
    }

    void clear()
    {
        flush();
        beginResetModel();
        dropRows();
        endResetModel();
    }

    // Row i (0-based) of the list.
    Row& row(int i) { return stored(m_order[static_cast<std::size_t>(i)]); }
    const Row& row(int i) const { return stored(m_order[static_cast<std::size_t>(i)]); }

    void setCell(int i, int column, const QString& text)
    {
        row(i).cells[static_cast<std::size_t>(column)] = shared(text);
        // The list is put in order again when rows next come, as a sort of all rows would.
        if (column == m_sortColumn)
            m_resort = true;
        emit dataChanged(index(i, column), index(i, column), {Qt::DisplayRole});
    }

    void setColour(int i, int column, const QColor& colour)
    {
        const int coloured = column - FirstColouredCell;
        if (coloured < 0 || coloured >= ColouredCells)
            return;
        row(i).colours[static_cast<std::size_t>(coloured)] = colour.isValid() ? colour.rgba() : 0;
        emit dataChanged(index(i, column), index(i, column), {Qt::ForegroundRole});
    }

    void sortBy(int column, Qt::SortOrder order)
    {
        flush();
        // A list kept in this order is in it already.
        if (column == m_sortColumn && order == m_sortOrder && !m_resort)
            return;
        m_sortColumn = column;
        m_sortOrder = order;
        m_resort = false;
        reorder();
    }

    // Puts the pending rows into the list: at the end of an unsorted list, at their sorted places in a
    // sorted one.
    void flush()
    {
        const quint32 listed = static_cast<quint32>(m_order.size());
        if (m_stored == listed)
            return;
        std::vector<quint32> fresh(m_stored - listed);
        for (quint32 i = 0; i < fresh.size(); ++i)
            fresh[i] = listed + i;
        if (m_sortColumn < 0 || m_resort) {
            beginInsertRows({}, static_cast<int>(listed), static_cast<int>(m_stored) - 1);
            m_order.insert(m_order.end(), fresh.begin(), fresh.end());
            endInsertRows();
            if (m_resort) {
                m_resort = false;
                reorder();
            }
            return;
        }

        const auto less = lessThan();
        std::stable_sort(fresh.begin(), fresh.end(), less);
        std::vector<std::size_t> places(fresh.size());
        auto from = m_order.begin();
        for (std::size_t k = 0; k < fresh.size(); ++k) {
            from = std::upper_bound(from, m_order.end(), fresh[k], less);
            places[k] = static_cast<std::size_t>(from - m_order.begin());
        }
        // Each run of rows that goes in at one place is one insertion, the last run first, so that the places
        // of the earlier runs still hold.
        m_order.reserve(m_stored);
        std::size_t end = fresh.size();
        while (end > 0) {
            const std::size_t place = places[end - 1];
            std::size_t begin = end - 1;
            while (begin > 0 && places[begin - 1] == place)
                --begin;
            beginInsertRows({}, static_cast<int>(place), static_cast<int>(place + (end - begin)) - 1);
            m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(place),
                           fresh.begin() + static_cast<std::ptrdiff_t>(begin),
                           fresh.begin() + static_cast<std::ptrdiff_t>(end));
            endInsertRows();
            end = begin;
        }
    }

private:
    Row& stored(quint32 i) { return m_chunks[i >> ChunkBits][i & (ChunkSize - 1)]; }
    const Row& stored(quint32 i) const { return m_chunks[i >> ChunkBits][i & (ChunkSize - 1)]; }

    // One storage for equal texts: the rows of a pass repeat their dates, times, servers, states and actions.
    QString shared(const QString& text)
    {
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            return *found;
        m_texts.insert(text);
        return text;
    }

    void dropRows()
    {
        m_chunks.clear();
        m_order.clear();
        m_order.shrink_to_fit();
        m_stored = 0;
        m_texts.clear();
        m_resort = false;
    }

    // Orders rows of the store by the texts of the sort column in the sort order.
    struct Less {
        const ReportRows* rows;
        std::size_t column;
        bool descending;
        bool operator()(quint32 a, quint32 b) const
        {
            const QString& left = rows->stored(descending ? b : a).cells[column];
            const QString& right = rows->stored(descending ? a : b).cells[column];
            return left.compare(right) < 0;
        }
    };
    Less lessThan() const
    {
        return {this, static_cast<std::size_t>(m_sortColumn), m_sortOrder == Qt::DescendingOrder};
    }

    // Sorts the listed rows stably by the sort column, keeping the selection and the current row on their rows.
    void reorder()
    {
        if (m_sortColumn < 0 || m_sortColumn >= ReportList::CellCount || m_order.empty())
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const std::vector<quint32> before = m_order;
        std::stable_sort(m_order.begin(), m_order.end(), lessThan());
        std::vector<int> newRow(m_stored, 0);
        for (std::size_t i = 0; i < m_order.size(); ++i)
            newRow[m_order[i]] = static_cast<int>(i);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& old : from)
            to << index(newRow[before[static_cast<std::size_t>(old.row())]], old.column());
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    QStringList m_headers;
    std::vector<std::unique_ptr<Row[]>> m_chunks;
    quint32 m_stored = 0;          // rows in the store, listed and pending
    std::vector<quint32> m_order;  // the listed rows, by their place in the store
    QSet<QString> m_texts;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_resort = false;
};

ReportList::ReportList(QWidget* parent) : QTreeView(parent), m_rows(std::make_unique<ReportRows>())
{
    setModel(m_rows.get());
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
}

ReportList::~ReportList()
{
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void ReportList::setColumns(const Column* columns, int count)
{
    QStringList headers;
    for (int c = 0; c < count; ++c)
        headers << QString::fromLatin1(columns[c].caption);
    m_rows->setHeaders(headers);
    for (int c = 0; c < count; ++c)
        setColumnWidth(c, ColumnFit::headerWidth(*header(), c, columns[c].widthTwips));
}

int ReportList::columnCount() const
{
    return m_rows->columnCount();
}

QString ReportList::headerText(int column) const
{
    return m_rows->header(column);
}

int ReportList::count() const
{
    m_rows->flush();
    return m_rows->rowCount();
}

void ReportList::addRow(const Cells& cells, const QColor& colour)
{
    m_rows->add(cells, colour);
}

void ReportList::flush()
{
    m_rows->flush();
}

void ReportList::clearRows()
{
    m_rows->clear();
}

QString ReportList::subItem(int index, int sub) const
{
    if (index < 1 || index > count() || sub < 0 || sub >= CellCount)
        return {};
    return m_rows->row(index - 1).cells[static_cast<std::size_t>(sub)];
}

void ReportList::setSubItem(int index, int sub, const QString& text)
{
    if (index < 1 || index > count() || sub < 0 || sub >= CellCount)
        return;
    m_rows->setCell(index - 1, sub, text);
}

QColor ReportList::subItemColor(int index, int sub) const
{
    if (index < 1 || index > count())
        return {};
    const int coloured = sub - FirstColouredCell;
    if (coloured < 0 || coloured >= ColouredCells)
        return {};
    const QRgb rgb = m_rows->row(index - 1).colours[static_cast<std::size_t>(coloured)];
    return rgb != 0 ? QColor::fromRgba(rgb) : QColor();
}

void ReportList::setSubItemColor(int index, int sub, const QColor& color)
{
    if (index >= 1 && index <= count())
        m_rows->setColour(index - 1, sub, color);
}

void ReportList::sortItems(int column, Qt::SortOrder order)
{
    m_rows->sortBy(column, order);
}

int ReportList::selectedIndex() const
{
    m_rows->flush();
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

bool ReportList::isSelected(int index) const
{
    if (index < 1 || index > count())
        return false;
    return selectionModel()->isRowSelected(index - 1, {});
}

void ReportList::selectItem(int index)
{
    if (index < 1 || index > count())
        return;
    const QModelIndex target = m_rows->index(index - 1, 0);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void ReportList::mousePressEvent(QMouseEvent* event)
{
    m_rows->flush();
    QTreeView::mousePressEvent(event);
    if (MouseDown) {
        const QPoint p = event->position().toPoint();
        MouseDown(vbMouseButton(event->button()), vbShiftState(event->modifiers()), p.x() * TwipsPerPixel,
                  p.y() * TwipsPerPixel);
    }
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && DblClick)
        DblClick();
}

} // namespace wl
