#include "common/ColumnFit.h"

#include "common/DateText.h"
#include "common/Form.h"

#include <QDateTime>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace wl::ColumnFit {

namespace {

std::int64_t localMs(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

int headerWidth(const QHeaderView& header, int column, int designedTwips)
{
    return std::max(designedTwips / TwipsPerPixel, header.sectionSizeHint(column));
}

int cellWidth(const QTreeView& view, const QStringList& texts)
{
    // The item view's text margin on each side of the text, as the style draws a cell.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const QFontMetrics metrics = view.fontMetrics();
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 2 * margin;
}

void widen(QTreeView& view, int column, int pixels)
{
    if (view.columnWidth(column) < pixels)
        view.setColumnWidth(column, pixels);
}

QStringList dateTexts()
{
    // Every month, and every weekday in it, for forms that name them.
    const int year = QDateTime::fromMSecsSinceEpoch(DateText::now(), Qt::UTC).date().year();
    QStringList texts;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 22; day <= 28; ++day)
            texts << DateText::date(localMs(QDate(year, month, day), QTime(12, 0)));
    }
    return texts;
}

QStringList timeTexts()
{
    // Every hour, morning and afternoon, with the widest minutes and seconds a digit can make.
    QStringList texts;
    for (int hour = 0; hour < 24; ++hour) {
        for (const QTime& time : {QTime(hour, 58, 58), QTime(hour, 44, 44), QTime(hour, 0, 0)})
            texts << DateText::time(localMs(QDate(2000, 1, 1), time));
    }
    return texts;
}

} // namespace wl::ColumnFit
