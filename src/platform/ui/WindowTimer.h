#pragma once

// A window timer (the toolkit's Timer control): an interval in milliseconds, an enabled flag and a
// handler. Setting either restarts the countdown; an interval of 0 never fires. Ticks run on the window
// thread whenever messages are dispatched, also inside another handler that lets messages run; a tick
// that falls due several times while the thread was busy fires once.

#include <QObject>
#include <functional>

namespace wl {

class WindowTimer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowTimer)

public:
    explicit WindowTimer(QObject* parent = nullptr, std::function<void()> handler = {});
    ~WindowTimer() override;

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    // Called by the timer service when the timer falls due.
    void fire();

private:
    std::function<void()> m_handler;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace wl
