#pragma once

// "Test SMTP eMail": the SMTP sender of the alert mail and the test window of the SMTP settings. One send
// at a time, over one connection, each command answered within a reply wait of sixteen one-second ticks.

#include "alerts/SmtpReply.h"
#include "common/Form.h"
#include "common/TextBox.h"
#include "platform/ui/TcpClient.h"
#include "platform/ui/WindowTimer.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <vector>

namespace wl {

class Form7 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form7)

public:
    Form7();
    ~Form7() override;
    static Form7& get() { return DefaultInstance<Form7>::get(); }

    // ---- Controls -------------------------------------------------------------------------------------
    QGroupBox* Frame1;     // "Sender:"
    TextBox* Text1;        // sender name
    TextBox* Text2;        // sender address
    QGroupBox* Frame2;     // "Recipient:"
    TextBox* Text3;        // recipient name
    TextBox* Text4;        // recipient address
    QGroupBox* Frame3;     // "SMTP Server:"
    TextBox* Text5;        // server
    TextBox* Text8;        // port
    QGroupBox* Frame4;     // "Subject:"
    TextBox* Text6;        // subject
    QGroupBox* Frame5;     // "Body:"
    QPlainTextEdit* Text7; // body, several lines
    QLabel* Label1;        // status line
    QPushButton* Command1; // "&Send Email"
    QPushButton* Command2; // "&Close"
    WindowTimer* Timer1;   // the reply-wait tick
    std::unique_ptr<platform::ITcpClient> Winsock1;

    // The body box's text, lines separated by CR LF.
    QString bodyText() const;

    // ---- Operations -----------------------------------------------------------------------------------
    // The alert mail to the trimmed recipient (trimmed in the caller's text too); true only when the whole
    // exchange succeeded. While another send is in progress it first waits for that one to end.
    bool sendemail(QString& emailaddress);
    bool SendTestMail(const QString& server, const QString& port, const QString& sendername,
                      const QString& senderaddress, const QString& recipientname, const QString& recipientaddress,
                      const QString& subject, const QString& body);
    void ShowStatus(const QString& text);

    // ---- Handlers -------------------------------------------------------------------------------------
    void Winsock1_DataArrival(qint64 bytesTotal);
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Activate() override;
    // The close box during a send hides the window; it unloads when the send has ended.
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    // One send: its commands, each answered by a reply with its code within one reply wait. The exchange
    // runs in the data-arrival and tick handlers, so that it goes on while a later send waits inside it.
    struct Exchange {
        struct Step {
            QByteArray command; // empty for the greeting
            QByteArray code;
            const char* status;
        };
        std::vector<Step> steps;
        std::size_t step = 0;
        bool alert = false;
        bool replyRefused = false; // the wait's reply had another code: the wait runs out
        bool finished = false;
        bool succeeded = false;
        QString sentLine; // the job-log line of a delivered alert mail
    };
    void buildWindow();
    static std::vector<Exchange::Step> steps(const QString& sender, const QString& recipient,
                                             const QByteArray& message);
    // Waits, letting events run, until no other send is in progress; false when that takes longer than a
    // whole exchange may.
    bool waitForOtherSend();
    // Opens the connection; empty, or why it cannot be used.
    QString connectTo(const QString& host, int port);
    // Runs the exchange on the open connection until it has finished.
    bool run(const std::shared_ptr<Exchange>& exchange);
    void startWait();
    void onReplies();
    void sendStep();
    // The end of the current exchange: logs the failure (unless empty), closes the connection, clears the
    // busy mark.
    void finish(bool succeeded, const QString& failure = {});
    void logLine(const QString& line);
    // The end of every send of this window: an unload asked for meanwhile takes place now.
    void sendEnded();

    std::shared_ptr<Exchange> m_exchange; // the exchange on the connection, if any
    SmtpReplyReader m_replies;
    int m_sendsOnStack = 0;
    bool m_unloadWhenDone = false;
};

} // namespace wl
