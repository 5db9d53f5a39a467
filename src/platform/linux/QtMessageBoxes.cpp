/*
 * Shows prompts as QMessageBox windows, decoding one style number into buttons, icon and default
 * button. MsgBox blocks in a nested event loop and maps the clicked button back to its result
 * number through the list from buttonsOf. Notice returns at once and remembers its open boxes, so
 * that a repeated notice raises the one on screen.
 */
#include "platform/linux/QtMessageBoxes.h"

#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <utility>
#include <vector>

namespace wl::platform {

namespace {

constexpr int AbortRetryIgnore = 2;
// A style value, apart from the result numbers below: 5 is RetryCancel as a style but Ignore as a
// result.
constexpr int RetryCancel = 5;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
// Two bits hold the index of the default button, counted from 0: 0x100 gives 1, the second button.
constexpr int DefaultButtonMask = 0x300;
constexpr int DefaultButtonShift = 8;

using ButtonList = std::vector<std::pair<QMessageBox::StandardButton, int>>;

// Pairs each Qt button with the result MsgBox returns for it. The order matters: the default index
// counts along this list, and its first entry is the last fallback. An unknown style gets OK
// alone.
ButtonList buttonsOf(int style)
{
    switch (style & 0x0F) {
    case mb::OKCancel:
        return {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}};
    case AbortRetryIgnore:
        return {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}};
    case mb::YesNoCancel:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::YesNo:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case RetryCancel:
        return {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, mb::Cancel}};
    default:
        return {{QMessageBox::Ok, mb::OK}};
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0xF0) {
    case mb::Critical:
        return QMessageBox::Critical;
    case mb::Question:
        return QMessageBox::Question;
    case mb::Exclamation:
        return QMessageBox::Warning;
    case mb::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void QtMessageBoxes::Notice(const QString& prompt, int style, const QString& title)
{
    // A closed box deletes itself, which turns its QPointer null; such entries go first, so the
    // loop below can use each pointer.
    m_notices.removeIf([](const QPointer<QMessageBox>& box) { return box.isNull(); });
    for (const QPointer<QMessageBox>& box : m_notices) {
        // Text and title decide what counts as the same notice; a different style alone does not
        // open a second box.
        if (box->text() == prompt && box->windowTitle() == title) {
            box->raise();
            return;
        }
    }
    auto* box = new QMessageBox(iconOf(style), title, prompt, QMessageBox::Ok);
    // Keeps markup in the prompt from being interpreted.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Above the program's windows until it is answered, whichever of them comes later: the main window that
    // start-up shows after it among them.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_notices << box;
    box->show();
}

int QtMessageBoxes::MsgBox(const QString& prompt, int style, const QString& title)
{
    QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    const ButtonList buttons = buttonsOf(style);
    for (const auto& [button, result] : buttons)
        box.addButton(button);
    const std::size_t defaultIndex = static_cast<std::size_t>((style & DefaultButtonMask) >> DefaultButtonShift);
    // An index past the list falls back to the first button: 0x200 with Yes and No gives 2, so Yes
    // becomes the default.
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].first);
    // A short prompt makes a narrow box: it is made wide enough for the manager to show its whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A spacer of no height in a new last row, across all columns, widens the box without
        // making it taller; the layout owns it.
        grid->addItem(new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();

    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, result] : buttons) {
        if (box.button(button) == clicked)
            return result;
    }
    // Closed without a button: the box's cancelling answer.
    for (const int escape : {mb::Cancel, mb::No, Abort}) {
        for (const auto& [button, result] : buttons) {
            if (result == escape)
                return result;
        }
    }
    return buttons.front().second;
}

} // namespace wl::platform
