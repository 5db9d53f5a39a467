#include "common/Form.h"

#include "platform/ui/WindowFit.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <vector>

namespace wl {

namespace {
QPointer<Form> g_activeForm;

std::vector<void (*)()>& defaultInstances()
{
    static std::vector<void (*)()> all;
    return all;
}
} // namespace

void registerDefaultInstance(void (*destroy)())
{
    defaultInstances().push_back(destroy);
}

void destroyAllDefaultInstances()
{
    // Newest first: a window loaded by another goes before it.
    const auto& all = defaultInstances();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)();
    g_activeForm = nullptr;
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
}

Form::~Form()
{
    if (m_unloadHook && !m_unloaded) {
        auto hook = std::move(m_unloadHook);
        hook();
    }
}

void Form::load()
{
    m_unloaded = false;
    Form_Load();
}

void Form::Show()
{
    show();
    raise();
    activateWindow();
    becameActive();
}

void Form::Hide()
{
    if (g_activeForm == this)
        g_activeForm = nullptr;
    hide();
}

bool Form::Unload(int mode)
{
    if (m_unloaded)
        return true;
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (cancel)
        return false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    m_unloaded = true;
    Hide();
    if (m_unloadHook) {
        auto hook = std::move(m_unloadHook);
        hook();
    }
    // The form may still be on the call stack (its own handler unloads it): delete it later.
    if (!m_keepObject)
        deleteLater();
    return true;
}

Form* Form::activeForm()
{
    return g_activeForm.data();
}

void Form::becameActive()
{
    if (g_activeForm == this || m_unloaded || !isVisible())
        return;
    g_activeForm = this;
    Form_Activate();
}

void Form::closeEvent(QCloseEvent* event)
{
    // The form decides itself whether it goes; the toolkit only hides what Unload() hides.
    event->ignore();
    Unload(unloadmode::FormControlMenu);
}

void Form::setFixedBorder()
{
    m_fixedBorder = true;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    QSize wanted = size().expandedTo(QSize(platform::titleBarWidth(windowTitle()), 0));
    if (m_fixedBorder) {
        // Its texts are those it shows now; the size it had fixed when it last showed gives way.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        wanted = wanted.expandedTo(minimumSizeHint());
        setFixedSize(wanted);
    } else if (wanted != size()) {
        resize(wanted);
    }
    // No larger than the screen, wherever the window goes (a stored place was brought onto it already).
    if (!m_fixedBorder && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        platform::fitOnScreen(*this);
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        becameActive();
    return QWidget::event(event);
}

int Form::Left() const
{
    return frameGeometry().x() * TwipsPerPixel;
}

int Form::Top() const
{
    return frameGeometry().y() * TwipsPerPixel;
}

int Form::Width() const
{
    return frameGeometry().width() * TwipsPerPixel;
}

int Form::Height() const
{
    return frameGeometry().height() * TwipsPerPixel;
}

void Form::setLeft(int twips)
{
    move(twips / TwipsPerPixel, frameGeometry().y());
}

void Form::setTop(int twips)
{
    move(frameGeometry().x(), twips / TwipsPerPixel);
}

void Form::setWidth(int twips)
{
    resize(twips / TwipsPerPixel - (frameGeometry().width() - width()), height());
}

void Form::setHeight(int twips)
{
    resize(width(), twips / TwipsPerPixel - (frameGeometry().height() - height()));
}

void Form::setMousePointer(int p)
{
    m_mousePointer = p;
    if (p == pointer::Hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

} // namespace wl
