#pragma once

// Column widths that hold what the platform's font makes of their texts: a column keeps its designed width
// in twips, widened where its header's caption or the texts of its cells need more.

#include <QStringList>

class QHeaderView;
class QTreeView;

namespace wl::ColumnFit {

// The designed width in pixels, or the width the header needs to show the column's caption whole.
int headerWidth(const QHeaderView& header, int column, int designedTwips);
// The width a cell of the view needs to show each of the texts whole.
int cellWidth(const QTreeView& view, const QStringList& texts);
// Widens the column to at least pixels.
void widen(QTreeView& view, int column, int pixels);

// The texts that DateText::date gives over this year and DateText::time over a day: a date or a time column
// that holds the widest of them holds every date or time.
QStringList dateTexts();
QStringList timeTexts();

} // namespace wl::ColumnFit
