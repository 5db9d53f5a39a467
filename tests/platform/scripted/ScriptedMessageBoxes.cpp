/*
 * Plays the user for message boxes. MsgBox records the box, runs the general hook, then tries the
 * front expectation alone; a match gives the answer, anything else falls back to answer-all mode
 * or a test failure. Notices are kept in a list of their own and need no answer.
 */
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace wl::platform {

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    for (const Expectation& e : m_expected)
        ADD_FAILURE() << "Expected message box never shown: " << e.description.toStdString();
}

int ScriptedMessageBoxes::cancellingAnswer(int style)
{
    // The low four bits hold the button set; icon bits are dropped, so 36 (32 + 4) counts as 4,
    // Yes and No.
    switch (style & 0x0F) {
    case mb::OKCancel:
    case mb::YesNoCancel:
    case 5: // Retry, Cancel
        return mb::Cancel;
    case mb::YesNo:
        return mb::No;
    case 2: // Abort, Retry, Ignore
        return 3;
    default:
        return mb::OK;
    }
}

int ScriptedMessageBoxes::MsgBox(const QString& prompt, int style, const QString& title)
{
    m_boxes.push_back({prompt, style, title, 0});
    // An index, not a reference: a box shown by a hook grows m_boxes and may move its elements.
    const std::size_t index = m_boxes.size() - 1;
    if (m_whileOpen)
        m_whileOpen();

    if (!m_expected.empty() && m_expected.front().matcher(prompt)) {
        // Taken off the queue before its hook runs, so a box shown from the hook meets the next
        // expectation.
        Expectation e = std::move(m_expected.front());
        m_expected.pop_front();
        m_boxes[index].answer = e.answer;
        if (e.whileOpen)
            e.whileOpen();
        return e.answer;
    }

    int answer = cancellingAnswer(style);
    if (m_answerAll) {
        // The outer optional says whether the mode is on, the inner one whether it has a fixed
        // answer.
        if (*m_answerAll)
            answer = **m_answerAll;
    } else if (m_expected.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << prompt.toStdString() << "\" (style " << style << ", title \""
                      << title.toStdString() << "\")";
    } else {
        ADD_FAILURE() << "Message box \"" << prompt.toStdString() << "\" shown where "
                      << m_expected.front().description.toStdString() << " was expected";
    }
    m_boxes[index].answer = answer;
    return answer;
}

void ScriptedMessageBoxes::Notice(const QString& prompt, int style, const QString& title)
{
    // Open notices are the last m_openNotices ones: with 5 shown and 2 open, the search starts at
    // index 3. Style is not compared.
    for (std::size_t i = m_notices.size() - m_openNotices; i < m_notices.size(); ++i) {
        if (m_notices[i].prompt == prompt && m_notices[i].title == title)
            return;
    }
    m_notices.push_back({prompt, style, title, mb::OK});
    ++m_openNotices;
}

void ScriptedMessageBoxes::expect(const QString& prompt, int answer, std::function<void()> whileOpen)
{
    expectMatching([prompt](const QString& shown) { return shown == prompt; },
                   QStringLiteral("\"") + prompt + QStringLiteral("\""), answer, std::move(whileOpen));
}

void ScriptedMessageBoxes::expectMatching(std::function<bool(const QString&)> matcher, const QString& description,
                                          int answer, std::function<void()> whileOpen)
{
    m_expected.push_back({std::move(matcher), description, answer, std::move(whileOpen)});
}

void ScriptedMessageBoxes::answerAll(std::optional<int> answer)
{
    m_answerAll = answer;
}

} // namespace wl::platform
