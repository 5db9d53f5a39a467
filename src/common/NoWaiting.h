#pragma once

// While a traversal runs, nothing it meets may wait for a person: a box it raises is shown without waiting
// (a notice), so that the checks and actions after it run and the next cycle comes on time. The traversals
// hold a scope for as long as they run; the scopes nest.

#include <QString>

namespace wl {

class NoWaiting final {
public:
    NoWaiting();
    ~NoWaiting();
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

    static bool active();
    // A box of OK alone: inside a scope a notice, else the modal box.
    static void box(const QString& prompt, int style, const QString& title);
};

} // namespace wl
