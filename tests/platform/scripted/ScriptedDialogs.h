#pragma once

// Common dialogs, the computer browser and pop-up menus answered from a script, one queue per kind.
// Every call is recorded. A pop-up menu chooses the entry whose text, without its '&' marks, is the
// scripted text, and triggers it as a real menu does; or it is dismissed. An entry that is missing, hidden
// or disabled fails the test, as does any dialog or menu with no scripted answer left.

#include "platform/ui/Dialogs.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace wl::platform {

class ScriptedDialogs final : public IDialogs {
public:
    enum class Kind { OpenFile, SaveFile, Folder, Computer, Popup };

    struct MenuEntry {
        QString text; // without '&' marks
        bool enabled = true;
        bool visible = true;
    };

    struct Call {
        Kind kind = Kind::OpenFile;
        QString title;
        FileDialogRequest request;   // file dialogs
        QStringList computers;       // the computer browser
        std::vector<MenuEntry> menu; // pop-up menus: the entries, separators left out
    };

    std::optional<QString> GetOpenFileName(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title) override;
    std::optional<QString> BrowseForComputer(QWidget* owner, const QString& title,
                                             const QStringList& computers) override;
    QAction* PopupMenu(QWidget* owner, QMenu& menu) override;

    // An answer of none is the user's Cancel (or, for a menu, a click elsewhere).
    void queueOpenFile(std::optional<QString> answer) { queue(Kind::OpenFile, std::move(answer)); }
    void queueSaveFile(std::optional<QString> answer) { queue(Kind::SaveFile, std::move(answer)); }
    void queueFolder(std::optional<QString> answer) { queue(Kind::Folder, std::move(answer)); }
    void queueComputer(std::optional<QString> answer) { queue(Kind::Computer, std::move(answer)); }
    // whileOpen runs while the menu is open, before the entry is chosen.
    void queuePopup(std::optional<QString> entry, std::function<void()> whileOpen = {});

    const std::vector<Call>& calls() const { return m_calls; }
    std::size_t pendingAnswers() const;

    static QString withoutMnemonics(const QString& text);

private:
    struct Answer {
        std::optional<QString> value;
        std::function<void()> whileOpen;
    };

    void queue(Kind kind, std::optional<QString> value) { m_answers[kind].push_back({std::move(value), {}}); }
    // The next answer of this kind; none, and a failure, when the script has none left.
    std::optional<Answer> take(Kind kind, const QString& what);
    std::optional<QString> answer(Call call, const QString& what);

    std::vector<Call> m_calls;
    std::map<Kind, std::deque<Answer>> m_answers;
};

} // namespace wl::platform
