/*
 * Counts the open scopes in one shared number, which decides whether a box is shown as a notice or
 * modal.
 */
#include "common/NoWaiting.h"

#include "platform/Platform.h"

namespace wl {

namespace {

int& depth()
{
    // A count rather than a flag, so the end of an inner scope leaves the outer one active.
    static int d = 0;
    return d;
}

} // namespace

NoWaiting::NoWaiting()
{
    ++depth();
}

NoWaiting::~NoWaiting()
{
    --depth();
}

bool NoWaiting::active()
{
    return depth() > 0;
}

void NoWaiting::box(const QString& prompt, int style, const QString& title)
{
    platform::IMessageBoxes& msg = *platform::platform().ui.msg;
    if (active())
        msg.Notice(prompt, style, title);
    else
        msg.MsgBox(prompt, style, title);
}

} // namespace wl
