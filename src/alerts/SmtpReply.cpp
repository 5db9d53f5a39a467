/*
 * Turns server bytes into a queue of reply codes: append() collects each line's head, endLine()
 * judges it at the line feed, and takeReply() hands out the codes in order of arrival.
 */
#include "alerts/SmtpReply.h"

namespace wl {

namespace {

// Three digits and the character after them.
constexpr qsizetype HeadSize = 4;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void SmtpReplyReader::append(const QByteArray& data)
{
    if (!data.isEmpty())
        m_received = true;
    for (const char c : data) {
        if (c == '\n')
            endLine();
        else if (m_head.size() < HeadSize)
            m_head += c;
    }
}

void SmtpReplyReader::endLine()
{
    const QByteArray head = m_head;
    m_head.clear();
    if (head.size() < 3 || !isDigit(head[0]) || !isDigit(head[1]) || !isDigit(head[2]))
        return;
    // A bare "250" ended by a line feed alone counts as a last line; "250-" queues nothing.
    const char after = head.size() > 3 ? head[3] : '\r';
    if (after == ' ' || after == '\r')
        m_replies.push_back(head.left(3));
}

QByteArray SmtpReplyReader::takeReply()
{
    if (m_replies.empty())
        return {};
    QByteArray code = m_replies.front();
    m_replies.pop_front();
    return code;
}

void SmtpReplyReader::clear()
{
    m_head.clear();
    m_replies.clear();
    m_received = false;
}

} // namespace wl
