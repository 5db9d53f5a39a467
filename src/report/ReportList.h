#pragma once

// The report window's list: rows of seven cell texts in report view, with the colours of the Computer,
// Service and State cells. Rows are addressed by a 1-based index; 0 means "no row". The selected row is the
// view's current row; it may exist without being selected (isSelected()).
//
// Once sorted, the list stays sorted: rows added later go in at their sorted place, after the rows that
// sort equal, as a stable sort of all rows would put them. Rows added in a row are held back and go in
// together when the list is next read, so a pass costs what its own rows cost, not what the list holds.
// Equal cell texts share their storage.

#include <QColor>
#include <QTreeView>
#include <array>
#include <functional>
#include <memory>

namespace wl {

class ReportRows;

class ReportList final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportList)

public:
    static constexpr int CellCount = 7;
    using Cells = std::array<QString, CellCount>;

    explicit ReportList(QWidget* parent = nullptr);
    ~ReportList() override;

    // Removes every column and row, then adds the column headers with their widths in twips, each wider where
    // its caption needs more.
    struct Column {
        const char* caption;
        int widthTwips;
    };
    void setColumns(const Column* columns, int count);
    int columnCount() const;
    QString headerText(int column) const;

    int count() const;
    // Adds a row; colour goes to the Computer, Service and State cells.
    void addRow(const Cells& cells, const QColor& colour);
    // Puts the rows added since into the list now rather than at its next reading.
    void flush();
    void clearRows();

    QString text(int index) const { return subItem(index, 0); }
    QString subItem(int index, int sub) const;
    void setSubItem(int index, int sub, const QString& text);
    // An invalid colour for a cell without one.
    QColor subItemColor(int index, int sub) const;
    void setSubItemColor(int index, int sub, const QColor& color);

    // Sorts every row by the texts of the column (case-sensitive, equal texts keeping their order) and
    // keeps the list so sorted from then on, until setColumns().
    void sortItems(int column, Qt::SortOrder order);

    // The current row (0 when none) and whether it is selected.
    int selectedIndex() const;
    bool isSelected(int index) const;
    void selectItem(int index);

    std::function<void()> DblClick;
    std::function<void(int button, int shift, int x, int y)> MouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<ReportRows> m_rows;
};

} // namespace wl
