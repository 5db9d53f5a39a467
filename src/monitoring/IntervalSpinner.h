#pragma once

// The setup window's interval spinner: a vertical scroll bar whose value is minus the interval in minutes,
// -240 at the top to -1 at the bottom, one step per arrow or track click. A value outside the range is
// refused (the bar keeps its value and Change does not run); Change runs on every real change of the value.

#include <QScrollBar>
#include <functional>

namespace wl {

class IntervalSpinner final : public QScrollBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntervalSpinner)

public:
    static constexpr int Min = -240;
    static constexpr int Max = -1;

    explicit IntervalSpinner(QWidget* parent = nullptr);

    int Value() const { return value(); }
    // False, with nothing changed, for a value outside Min to Max.
    bool setValue(int value);

    std::function<void()> Change;
};

} // namespace wl
