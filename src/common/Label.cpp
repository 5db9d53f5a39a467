/*
 * Shows a change at once and starts a timer; changes made while it runs wait in m_pending until
 * batchEnded() or showPendingText() shows the last.
 */
#include "common/Label.h"

#include <utility>

namespace wl {

Label::Label(QWidget* parent) : QLabel(parent)
{
    m_batch.setSingleShot(true);
    m_batch.setInterval(BatchIntervalMs);
    connect(&m_batch, &QTimer::timeout, this, [this] { batchEnded(); });
}

void Label::setText(const QString& text)
{
    if (m_batched && isVisible() && m_batch.isActive()) {
        // Back to the text on screen, as in A, B, A: nothing is left to show.
        if (text == QLabel::text())
            m_pending.reset();
        else
            m_pending = text;
        return;
    }
    m_pending.reset();
    QLabel::setText(text);
    if (m_batched && isVisible())
        m_batch.start();
}

void Label::showPendingText()
{
    m_batch.stop();
    if (m_pending)
        QLabel::setText(*std::exchange(m_pending, std::nullopt));
}

void Label::batchEnded()
{
    // The timer stays stopped, so the next change shows at once.
    if (!m_pending)
        return;
    QLabel::setText(*std::exchange(m_pending, std::nullopt));
    // Changes that keep coming are shown once an interval.
    m_batch.start();
}

} // namespace wl
