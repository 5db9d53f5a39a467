/*
 * Paints ten 16 by 16 icons in code and adds them to an image list in a fixed order. One painter
 * makes the service states by varying colour and shape; another makes the servers, layering a dot
 * and a cross over a tower. Pictures are chosen by number, so the order of the adds must not
 * change.
 */
#include "console/ServiceImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace wl {

namespace {

QPixmap canvas()
{
    QPixmap pm(16, 16);
    // A new pixmap's pixels are undefined; without this fill they would show around the shape.
    pm.fill(Qt::transparent);
    return pm;
}

QIcon stateIcon(const QColor& fill, int shape)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    // A shape outside 0 to 3 draws nothing and gives a blank icon.
    switch (shape) {
    case 0: // disc
        p.drawEllipse(QRectF(2, 2, 12, 12));
        break;
    case 1: // square
        p.drawRect(QRectF(3, 3, 10, 10));
        break;
    case 2: { // triangle to the right
        QPainterPath path;
        path.moveTo(4, 2);
        path.lineTo(14, 8);
        path.lineTo(4, 14);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case 3: // two bars
        p.drawRect(QRectF(3, 3, 3.5, 10));
        p.drawRect(QRectF(9.5, 3, 3.5, 10));
        break;
    }
    return QIcon(pm);
}

QIcon serverIcon(bool monitored, bool reachable)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A small tower computer.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(3.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(QRectF(5, 3.5, 5, 1.5));
    p.drawRect(QRectF(5, 6.5, 5, 1.5));
    // The pen is still off, so the dot has no outline; it ends at 15.5, inside the canvas.
    if (monitored) {
        p.setBrush(QColor(30, 90, 200));
        p.drawEllipse(QRectF(9, 9, 6.5, 6.5));
    }
    // Drawn last, so that the cross stays visible over the dot.
    if (!reachable) {
        p.setPen(QPen(QColor(210, 20, 20), 2.2));
        p.drawLine(QPointF(1.5, 1.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 1.5), QPointF(1.5, 14.5));
    }
    return QIcon(pm);
}

} // namespace

void fillServiceImages(ImageList& images)
{
    images.add(stateIcon(QColor(40, 170, 60), 0));   // 1 running
    images.add(stateIcon(QColor(200, 40, 40), 1));   // 2 stopped
    // Holds place 3: without it, "being started" would become 3 and the servers 6 to 9.
    images.add(stateIcon(QColor(150, 150, 150), 0)); // 3
    images.add(stateIcon(QColor(150, 200, 60), 2));  // 4 being started
    images.add(stateIcon(QColor(235, 140, 30), 1));  // 5 being stopped
    images.add(stateIcon(QColor(60, 110, 210), 3));  // 6 paused
    images.add(serverIcon(false, true));             // 7
    images.add(serverIcon(false, false));            // 8
    images.add(serverIcon(true, true));              // 9
    images.add(serverIcon(true, false));             // 10
}

} // namespace wl
