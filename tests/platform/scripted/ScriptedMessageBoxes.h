#pragma once

// Message boxes answered from a script. Every box is recorded. Each box must match the next expectation
// (its exact text, or a predicate); the expectation gives the answer and, optionally, an action that runs
// while the box is open. A box that meets no matching expectation fails the running test and is answered
// with its style's cancelling button (OK for a box with OK alone). In answer-all mode such boxes are
// answered the same way without failing. Expectations left unmet fail the test when the object goes.

#include "platform/ui/MessageBoxes.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace wl::platform {

class ScriptedMessageBoxes final : public IMessageBoxes {
public:
    struct Box {
        QString prompt;
        int style = 0;
        QString title;
        int answer = 0;
    };

    ScriptedMessageBoxes() = default;
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    // Recorded as shown and left open until closeNotices(); the same text and title while open is not shown again.
    void Notice(const QString& prompt, int style, const QString& title) override;

    void expect(const QString& prompt, int answer, std::function<void()> whileOpen = {});
    // description names the expected box in failure messages.
    void expectMatching(std::function<bool(const QString& prompt)> matcher, const QString& description, int answer,
                        std::function<void()> whileOpen = {});
    // Unexpected boxes get answer (or, with none, the style's cancelling button) and do not fail.
    void answerAll(std::optional<int> answer = std::nullopt);

    // Runs while every box is open, before it is answered: a test's "nobody answers yet".
    void setWhileOpen(std::function<void()> whileOpen) { m_whileOpen = std::move(whileOpen); }

    const std::vector<Box>& boxes() const { return m_boxes; }
    // The notices shown, in order; those still open.
    const std::vector<Box>& notices() const { return m_notices; }
    std::size_t openNotices() const { return m_openNotices; }
    void closeNotices() { m_openNotices = 0; }
    std::size_t pendingExpectations() const { return m_expected.size(); }

    // The answer a box of this style gets when nothing else decides: Cancel, No, Abort or OK.
    static int cancellingAnswer(int style);

private:
    struct Expectation {
        std::function<bool(const QString&)> matcher;
        QString description;
        int answer = 0;
        std::function<void()> whileOpen;
    };

    std::vector<Box> m_boxes;
    std::vector<Box> m_notices;
    std::size_t m_openNotices = 0; // the last ones of m_notices
    std::function<void()> m_whileOpen;
    std::deque<Expectation> m_expected;
    std::optional<std::optional<int>> m_answerAll;
};

} // namespace wl::platform
