#pragma once

// What a top-level window needs so that the window manager shows its whole title, and where a window goes so
// that it lies whole on a screen.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace wl::platform {

// The width a top-level window needs for the manager's title bar to show title whole: the title in the bold
// title font, beside the bar's icon and its buttons (minimise, maximise and close, which some managers show
// even on a fixed dialog).
int titleBarWidth(const QString& title);

// The frame a window will have on screen: frame (the window with the manager's border, at its place) lies on
// the area holding most of it, else on primaryArea. A frame larger than that area shrinks to it, as far as
// its inside (frame less margins) keeps minimumInner; it is then moved as little as it takes to lie within
// the area (its top-left corner on the area when it cannot lie whole in it).
QRect placedOnScreen(const QRect& frame, const QMargins& margins, const QSize& minimumInner, const QList<QRect>& areas,
                     const QRect& primaryArea);

// placedOnScreen on the screens' available areas, applied to the top-level window: its inside is resized
// and its frame moved. Before the window was first shown its frame is not known and is taken as a title bar
// over a thin border.
void bringOntoScreen(QWidget& window);
// The same for a window whose place the manager chooses: only its size changes, to what the area allows.
void fitOnScreen(QWidget& window);
// The place on the screens' available areas of the window's frame when it is to be frame (a stored outer
// geometry): frame, moved and shrunk as placedOnScreen does, and at least the window's minimum size.
QRect frameOnScreen(QWidget& window, const QRect& frame);

} // namespace wl::platform
