#pragma once

// Mouse and key events sent to a widget as the window system sends them, so that a test drives a window
// through the same event handlers as a user.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace wl::testing {

inline void mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A left click in the middle of the widget.
inline void click(QWidget* target)
{
    const QPoint centre = target->rect().center();
    mouse(target, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, centre, Qt::LeftButton);
}

inline void pressKey(QWidget* target, Qt::Key code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Each character as one key press carrying its text.
inline void type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

} // namespace wl::testing
