#pragma once

// A label whose text may change many times a second. With batched text (setBatchedText) the changes that come
// while it is on screen are shown together, at most once an interval: a change is shown at once when none was
// shown within the interval, the later ones when it ends, the last of them winning. text() gives the latest
// text at once; the label's size, and so the window's layout, follow the text it shows.

#include <QLabel>
#include <QTimer>
#include <optional>

namespace wl {

class Label final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Label)

public:
    explicit Label(QWidget* parent = nullptr);

    // Hide QLabel's: a batched text may wait to be shown.
    QString text() const { return m_pending ? *m_pending : QLabel::text(); }
    void setText(const QString& text);

    void setBatchedText(bool batched) { m_batched = batched; }
    // BatchIntervalMs unless set; a batch open at the time ends after the new interval.
    void setBatchInterval(int ms) { m_batch.setInterval(ms); }
    // Shows the latest text now.
    void showPendingText();
    static constexpr int BatchIntervalMs = 100;

private:
    void batchEnded();

    std::optional<QString> m_pending; // the latest text, not yet shown
    bool m_batched = false;
    QTimer m_batch; // runs while a change shown at once keeps the next ones waiting
};

} // namespace wl
