#pragma once

// The replies of an SMTP server, read as lines from however the bytes arrive. A reply is one or more lines;
// every line but the last has a hyphen after its three-digit code, the last has a blank (or nothing) there,
// and the last line's code is the reply's. Only the first bytes of a line are kept, so a line of any length
// costs no memory; lines that are no reply line are passed over.

#include <QByteArray>
#include <deque>

namespace wl {

class SmtpReplyReader final {
public:
    void append(const QByteArray& data);
    // The code of the oldest complete reply not taken yet ("250"); empty when no reply is complete.
    QByteArray takeReply();
    // Some bytes arrived since the last clear().
    bool received() const { return m_received; }
    void clear();

private:
    void endLine();

    QByteArray m_head; // the first bytes of the line being read
    std::deque<QByteArray> m_replies;
    bool m_received = false;
};

} // namespace wl
