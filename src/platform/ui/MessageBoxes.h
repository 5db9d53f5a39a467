#pragma once

// Message boxes with the Windows styles and results (MsgBox).

#include <QString>

namespace wl::platform {

namespace mb {
// Buttons (low nibble).
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
// Icons.
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Results.
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace mb

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Modal: pending window messages (timers, clicks on other windows) run while it is open.
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // The same box with OK alone, shown without waiting: the caller goes on at once and the box stays until the
    // user closes it. A notice whose text and title are on screen already is not shown a second time.
    virtual void Notice(const QString& prompt, int style, const QString& title) = 0;
};

} // namespace wl::platform
