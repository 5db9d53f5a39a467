#pragma once

// The texts of a window that the toolkit cuts off at the sizes its controls got, found by walking every
// visible widget of the window:
//   - the window's title against the window's width (what the manager's title bar needs), and the window
//     against its screen;
//   - labels (each line, across and down), push buttons, check and option boxes, group-box titles;
//   - column headers against their columns (the header's own font), and the cells of "Date:" and "Time:"
//     columns against theirs;
//   - line edits holding a date or a time;
//   - a label that stands in a row with an option box, a check box, a line edit or a scroll bar but whose
//     text is not level with theirs.
// Each finding is one line naming the window, the control and its text.

#include "platform/ui/WindowFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace wl::testing {

namespace cuttexts {

inline QString where(const QWidget& window, const QWidget& w)
{
    QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    return window.windowTitle() + QStringLiteral(" / ") + name;
}

// The text as drawn: the mnemonic marks gone, "&&" an ampersand.
inline QString shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

inline int widest(const QFontMetrics& metrics, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(u'\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

inline bool holdsDateOrTime(const QString& text)
{
    static const QRegularExpression time(QStringLiteral("\\d{1,2}[:.]\\d{2}[:.]\\d{2}"));
    static const QRegularExpression date(
        QStringLiteral("\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4}|\\d{1,2} [A-Za-z]{3,} \\d{4}"));
    return time.match(text).hasMatch() || date.match(text).hasMatch();
}

inline void label(const QWidget& window, const QLabel& l, QStringList& found)
{
    if (l.text().isEmpty() || l.wordWrap() || Qt::mightBeRichText(l.text()) || l.textFormat() == Qt::RichText)
        return;
    const QString text = l.buddy() ? shown(l.text()) : l.text();
    const QFontMetrics metrics = l.fontMetrics();
    const QRect inside = l.contentsRect().marginsRemoved(QMargins(l.margin(), l.margin(), l.margin(), l.margin()));
    const int lines = static_cast<int>(text.count(u'\n')) + 1;
    const int indent = l.indent() > 0 ? l.indent() : 0;
    // One pixel is the rounding of a scale that is not whole.
    if (widest(metrics, text) + indent > inside.width() + 1 || metrics.height() * lines > inside.height() + 1) {
        found << where(window, l) + QStringLiteral(" \"") + text + QStringLiteral("\": needs ") +
                     QString::number(widest(metrics, text) + indent) + u'x' +
                     QString::number(metrics.height() * lines) + QStringLiteral(", has ") +
                     QString::number(inside.width()) + u'x' + QString::number(inside.height());
    }
}

inline void button(const QWidget& window, const QAbstractButton& b, QStringList& found)
{
    if (b.text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&b);
    option.text = b.text();
    option.icon = b.icon();
    option.iconSize = b.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&b))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(&b))
        return;
    const QRect room = b.style()->subElementRect(contents, &option, &b);
    int needed = b.fontMetrics().horizontalAdvance(shown(b.text()));
    if (!b.icon().isNull() && contents == QStyle::SE_PushButtonContents)
        needed += b.iconSize().width() + 4;
    if (needed > room.width() + 1 || b.fontMetrics().height() > room.height() + 1) {
        found << where(window, b) + QStringLiteral(" \"") + b.text() + QStringLiteral("\": needs ") +
                     QString::number(needed) + QStringLiteral(", has ") + QString::number(room.width());
    }
}

inline void groupBox(const QWidget& window, const QGroupBox& box, QStringList& found)
{
    if (box.title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(box.alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const int needed = box.fontMetrics().horizontalAdvance(shown(box.title()));
    if (title.right() > box.rect().right() || title.left() < 0 || needed > title.width()) {
        found << where(window, box) + QStringLiteral(" title \"") + box.title() + QStringLiteral("\": needs ") +
                     QString::number(title.right() + 1) + QStringLiteral(", has ") + QString::number(box.width());
    }
}

// A window as wide as its screen allows (less a frame that the manager may not have given it yet): what it
// cannot show is reached by scrolling.
inline bool heldByTheScreen(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen && window.frameGeometry().width() >= screen->availableGeometry().width() - 10;
}

inline void columns(const QWidget& window, const QTreeView& view, QStringList& found)
{
    const QHeaderView& header = *view.header();
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int arrow = header.isSortIndicatorShown() ? header.fontMetrics().height() + margin : 0;
    const int textMargin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header.isSectionHidden(column))
            continue;
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        const int width = header.sectionSize(column);
        if (!view.isHeaderHidden()) {
            // The part of the column the view shows unscrolled, unless the screen holds the window back.
            int shown = width;
            if (!heldByTheScreen(window)) {
                const int left = header.sectionPosition(column);
                shown = std::min(left + width, view.viewport()->width()) - left;
            }
            const int needed = header.fontMetrics().horizontalAdvance(caption) + 2 * margin + arrow;
            if (needed > shown) {
                found << where(window, view) + QStringLiteral(" header \"") + caption + QStringLiteral("\": needs ") +
                             QString::number(needed) + QStringLiteral(", has ") + QString::number(shown);
            }
        }
        if (caption != QLatin1String("Date:") && caption != QLatin1String("Time:"))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            const int needed = view.fontMetrics().horizontalAdvance(text) + 2 * textMargin;
            if (needed > width) {
                found << where(window, view) + QStringLiteral(" cell \"") + text + QStringLiteral("\" under \"") +
                             caption + QStringLiteral("\": needs ") + QString::number(needed) +
                             QStringLiteral(", has ") + QString::number(width);
                break;
            }
        }
    }
}

inline void lineEdit(const QWidget& window, const QLineEdit& edit, QStringList& found)
{
    if (!holdsDateOrTime(edit.text()) || edit.echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    // The line edit's own margin inside its contents, on each side.
    constexpr int innerMargin = 2;
    const QRect room = edit.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                           .marginsRemoved(edit.textMargins())
                           .adjusted(innerMargin, 0, -innerMargin, 0);
    const int needed = edit.fontMetrics().horizontalAdvance(edit.text());
    if (needed > room.width()) {
        found << where(window, edit) + QStringLiteral(" \"") + edit.text() + QStringLiteral("\": needs ") +
                     QString::number(needed) + QStringLiteral(", has ") + QString::number(room.width());
    }
}

// The height at which a label's text stands in its parent, as its alignment puts it.
inline double textMiddle(const QLabel& l)
{
    const QRect inside = l.contentsRect();
    const double lineHeight = l.fontMetrics().height();
    const Qt::Alignment vertical = l.alignment() & Qt::AlignVertical_Mask;
    double top = inside.top() + (inside.height() - lineHeight) / 2;
    if (vertical & Qt::AlignTop)
        top = inside.top();
    else if (vertical & Qt::AlignBottom)
        top = inside.bottom() + 1 - lineHeight;
    return l.y() + top + lineHeight / 2;
}

inline void level(const QWidget& window, const QLabel& l, QStringList& found)
{
    if (l.text().isEmpty() || !l.parentWidget())
        return;
    const QRect mine = l.geometry();
    for (const QObject* child : l.parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || other == &l || !other->isVisibleTo(&window))
            continue;
        const bool rowControl = qobject_cast<const QCheckBox*>(other) || qobject_cast<const QRadioButton*>(other) ||
                                qobject_cast<const QLineEdit*>(other) || qobject_cast<const QComboBox*>(other) ||
                                qobject_cast<const QScrollBar*>(other);
        if (!rowControl)
            continue;
        const QRect theirs = other->geometry();
        // The next control to the right, in the same band.
        const bool sameRow = theirs.top() <= mine.bottom() && mine.top() <= theirs.bottom();
        const bool beside =
            theirs.left() >= mine.right() && theirs.left() - mine.right() < 3 * l.fontMetrics().height();
        if (!sameRow || !beside)
            continue;
        const double apart = std::abs(textMiddle(l) - (theirs.top() + theirs.height() / 2.0));
        if (apart > 1.0) {
            found << where(window, l) + QStringLiteral(" \"") + l.text() + QStringLiteral("\" stands ") +
                         QString::number(apart) + QStringLiteral(" px off the middle of ") + where(window, *other);
        }
    }
}

} // namespace cuttexts

inline QStringList cutTexts(const QWidget& window)
{
    QStringList found;
    const int titleNeeds = platform::titleBarWidth(window.windowTitle());
    if (window.isWindow() && window.frameGeometry().width() < titleNeeds) {
        found << window.windowTitle() + QStringLiteral(" / title: needs ") + QString::number(titleNeeds) +
                     QStringLiteral(", has ") + QString::number(window.frameGeometry().width());
    }
    if (const QScreen* screen = window.screen(); screen && window.isWindow()) {
        // Larger than the screen while its controls would take less.
        const QSize area = screen->availableGeometry().size();
        const QSize frame = window.frameGeometry().size();
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        if ((frame.width() > area.width() && least.width() < window.width()) ||
            (frame.height() > area.height() && least.height() < window.height())) {
            found << window.windowTitle() + QStringLiteral(" / window: ") + QString::number(frame.width()) + u'x' +
                         QString::number(frame.height()) + QStringLiteral(" on a screen of ") +
                         QString::number(area.width()) + u'x' + QString::number(area.height());
        }
    }
    QList<const QWidget*> widgets{&window};
    for (const QWidget* w : window.findChildren<const QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        if (!w->isVisibleTo(&window) || (w != &window && w->isWindow()))
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            cuttexts::label(window, *l, found);
            cuttexts::level(window, *l, found);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            cuttexts::button(window, *b, found);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            cuttexts::groupBox(window, *g, found);
        } else if (const auto* v = qobject_cast<const QTreeView*>(w)) {
            cuttexts::columns(window, *v, found);
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            cuttexts::lineEdit(window, *e, found);
        }
    }
    return found;
}

} // namespace wl::testing
