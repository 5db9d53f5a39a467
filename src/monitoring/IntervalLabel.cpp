/*
 * text() reads the global, not the label, so a value stored there directly is returned but not
 * painted until setText().
 */
#include "monitoring/IntervalLabel.h"

#include "common/Globals.h"

namespace wl {

IntervalLabel::IntervalLabel(QWidget* parent) : QLabel(parent)
{
    QLabel::setText(globals().console.liveinterval);
}

QString IntervalLabel::text() const
{
    return globals().console.liveinterval;
}

void IntervalLabel::setText(const QString& text)
{
    globals().console.liveinterval = text;
    QLabel::setText(text);
}

} // namespace wl
