#pragma once

// The shell's computer browser, rooted at the network neighbourhood.

#include <QString>

class QWidget;

namespace wl {

class Module1 final {
public:
    Module1() = delete;

    // The chosen computer's name, or a single blank when the user cancels.
    static QString BrowseForComputer(QWidget* owner, const QString& title);
};

} // namespace wl
