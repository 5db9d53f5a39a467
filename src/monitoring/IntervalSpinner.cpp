/*
 * Wraps a vertical scroll bar so that each value change reaches one optional callback.
 */
#include "monitoring/IntervalSpinner.h"

namespace wl {

IntervalSpinner::IntervalSpinner(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setRange(Min, Max);
    setSingleStep(1);
    setPageStep(1);
    QScrollBar::setValue(-30);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (Change)
            Change();
    });
}

bool IntervalSpinner::setValue(int value)
{
    // Checked here because QScrollBar::setValue() would clamp 0 to -1 instead of refusing it.
    if (value < Min || value > Max)
        return false;
    QScrollBar::setValue(value);
    return true;
}

} // namespace wl
