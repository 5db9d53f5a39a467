#pragma once

// The setup window's interval label. Its text is the live scan interval kept in the program-wide
// `liveinterval`: the label only shows it, so the scheduler reads the interval without loading the window.

#include <QLabel>

namespace wl {

class IntervalLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntervalLabel)

public:
    explicit IntervalLabel(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
};

} // namespace wl
