#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace wl::platform {

namespace {

QFontMetrics titleMetrics()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font);
}

// A title bar as high as its bold text and a little more, over a thin border: what the first showing of a
// window will most likely get.
QMargins estimatedFrame()
{
    const int title = titleMetrics().height() + 8;
    return QMargins(4, title, 4, 8);
}

// The size the window's controls need is known once they are polished and laid out.
void layOut(QWidget& window)
{
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
}

QMargins frameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    if (frame == inside)
        return estimatedFrame();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                    frame.bottom() - inside.bottom());
}

// The start of a span of length size within [start, start + length), as near to from as it fits; the start
// of the area when the span is longer.
int within(int from, int size, int start, int length)
{
    if (size >= length)
        return start;
    return std::clamp(from, start, start + length - size);
}

} // namespace

int titleBarWidth(const QString& title)
{
    const QFontMetrics metrics = titleMetrics();
    // The icon, three buttons and the bar's padding, each about as wide as the bar is high.
    const int button = metrics.height() + 4;
    return metrics.horizontalAdvance(title) + 5 * button;
}

QRect placedOnScreen(const QRect& frame, const QMargins& margins, const QSize& minimumInner, const QList<QRect>& areas,
                     const QRect& primaryArea)
{
    QRect area = primaryArea;
    qint64 most = 0;
    for (const QRect& candidate : areas) {
        const QRect common = candidate.intersected(frame);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (overlap > most) {
            most = overlap;
            area = candidate;
        }
    }
    if (area.isEmpty())
        return frame;

    const QSize minimumOuter = minimumInner.grownBy(margins);
    QSize size = frame.size();
    if (size.width() > area.width())
        size.setWidth(std::max(area.width(), minimumOuter.width()));
    if (size.height() > area.height())
        size.setHeight(std::max(area.height(), minimumOuter.height()));
    return QRect(QPoint(within(frame.left(), size.width(), area.left(), area.width()),
                        within(frame.top(), size.height(), area.top(), area.height())),
                 size);
}

namespace {

QRect placedFrame(const QWidget& window, const QRect& frame, const QMargins& margins)
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return frame;
    const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint());
    const QRect whole(frame.topLeft(), frame.size().expandedTo(minimum.grownBy(margins)));
    return placedOnScreen(whole, margins, minimum, areas, primary->availableGeometry());
}

void place(QWidget& window, bool move)
{
    layOut(window);
    const QMargins margins = frameOf(window);
    const QRect frame(window.frameGeometry().topLeft(), window.size().grownBy(margins));
    const QRect placed = placedFrame(window, frame, margins);
    if (placed.size() != frame.size())
        window.resize(placed.size().shrunkBy(margins));
    if (move && placed.topLeft() != frame.topLeft())
        window.move(placed.topLeft());
}

} // namespace

void bringOntoScreen(QWidget& window)
{
    place(window, true);
}

void fitOnScreen(QWidget& window)
{
    place(window, false);
}

QRect frameOnScreen(QWidget& window, const QRect& frame)
{
    layOut(window);
    return placedFrame(window, frame, frameOf(window));
}

} // namespace wl::platform
