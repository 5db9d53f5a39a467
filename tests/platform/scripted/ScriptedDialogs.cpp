/*
 * Answers dialogs and pop-up menus from queues that a test fills beforehand. Each request is first
 * recorded, then take() removes the next answer of its kind, or reports a test failure if there is
 * none. File, folder and computer dialogs return that answer as it is; a pop-up menu must also
 * find the entry in the real QMenu and trigger it.
 */
#include "platform/scripted/ScriptedDialogs.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace wl::platform {

namespace {

// Fills two lists in step: entries[i] describes actions[i]. Submenus are flattened in place, and
// the item that opens a submenu is not listed itself.
void collectEntries(const QMenu& menu, std::vector<ScriptedDialogs::MenuEntry>& entries, std::vector<QAction*>& actions)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu()) {
            collectEntries(*action->menu(), entries, actions);
            continue;
        }
        entries.push_back(
            {ScriptedDialogs::withoutMnemonics(action->text()), action->isEnabled(), action->isVisible()});
        actions.push_back(action);
    }
}

} // namespace

QString ScriptedDialogs::withoutMnemonics(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and keeps the character after it, so "Ma&ximize" gives "Maximize" and "A
        // && B" gives "A & B". A lone '&' at the end stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

std::size_t ScriptedDialogs::pendingAnswers() const
{
    std::size_t count = 0;
    for (const auto& [kind, answers] : m_answers)
        count += answers.size();
    return count;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(Kind kind, const QString& what)
{
    // A kind never queued gets an empty queue here, which then fails like one that is used up.
    std::deque<Answer>& answers = m_answers[kind];
    if (answers.empty()) {
        ADD_FAILURE() << "Unexpected " << what.toStdString();
        return std::nullopt;
    }
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::answer(Call call, const QString& what)
{
    // Read before the move below gives the call away.
    const Kind kind = call.kind;
    m_calls.push_back(std::move(call));
    const std::optional<Answer> scripted = take(kind, what);
    // No answer left and a scripted Cancel both return none; only the first has failed the test.
    return scripted ? scripted->value : std::nullopt;
}

std::optional<QString> ScriptedDialogs::GetOpenFileName(QWidget*, const FileDialogRequest& request)
{
    return answer({Kind::OpenFile, request.title, request, {}, {}},
                  QStringLiteral("open-file dialog \"%1\"").arg(request.title));
}

std::optional<QString> ScriptedDialogs::GetSaveFileName(QWidget*, const FileDialogRequest& request)
{
    return answer({Kind::SaveFile, request.title, request, {}, {}},
                  QStringLiteral("save-file dialog \"%1\"").arg(request.title));
}

std::optional<QString> ScriptedDialogs::BrowseForFolder(QWidget*, const QString& title)
{
    return answer({Kind::Folder, title, {}, {}, {}}, QStringLiteral("folder browser \"%1\"").arg(title));
}

std::optional<QString> ScriptedDialogs::BrowseForComputer(QWidget*, const QString& title, const QStringList& computers)
{
    return answer({Kind::Computer, title, {}, computers, {}}, QStringLiteral("computer browser \"%1\"").arg(title));
}

void ScriptedDialogs::queuePopup(std::optional<QString> entry, std::function<void()> whileOpen)
{
    m_answers[Kind::Popup].push_back({std::move(entry), std::move(whileOpen)});
}

QAction* ScriptedDialogs::PopupMenu(QWidget*, QMenu& menu)
{
    Call call{Kind::Popup, withoutMnemonics(menu.title()), {}, {}, {}};
    std::vector<QAction*> actions;
    collectEntries(menu, call.menu, actions);
    // Recorded as the menu stood on opening, before whileOpen can change it.
    m_calls.push_back(std::move(call));

    const std::optional<Answer> scripted = take(Kind::Popup, QStringLiteral("pop-up menu \"%1\"").arg(menu.title()));
    if (!scripted)
        return nullptr;
    // Runs for a dismissed menu too, since the value is checked afterwards.
    if (scripted->whileOpen)
        scripted->whileOpen();
    if (!scripted->value)
        return nullptr;

    // The menu as it is when the entry is chosen: what ran while it was open may have changed it.
    std::vector<MenuEntry> entries;
    // collectEntries appends, so the old actions must go first or the two lists would no longer
    // match by index.
    actions.clear();
    collectEntries(menu, entries, actions);
    const QString& wanted = *scripted->value;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Spaces at either end are ignored. The first match decides: if it is disabled or hidden,
        // a later entry with the same text is not tried.
        if (entries[i].text != wanted && entries[i].text.trimmed() != wanted.trimmed())
            continue;
        if (!entries[i].enabled || !entries[i].visible) {
            ADD_FAILURE() << "Menu entry \"" << wanted.toStdString() << "\" cannot be chosen: it is "
                          << (entries[i].visible ? "disabled" : "hidden");
            return nullptr;
        }
        // The handlers connected to the action run here, before the caller gets the action back.
        actions[i]->trigger();
        return actions[i];
    }
    ADD_FAILURE() << "Menu \"" << menu.title().toStdString() << "\" has no entry \"" << wanted.toStdString() << "\"";
    return nullptr;
}

} // namespace wl::platform
