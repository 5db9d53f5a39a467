#pragma once

// "Test SMTP eMail": the SMTP sender of the alert mail and the test window of the SMTP settings. One send
// at a time, over one connection, each command answered within a reply wait of sixteen one-second ticks.

#include "common/Form.h"
#include "common/TextBox.h"
#include "platform/ui/TcpClient.h"
#include "platform/ui/WindowTimer.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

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
    // exchange succeeded.
    bool sendemail(QString& emailaddress);
    // Waits for a reply that begins with code.
    bool SmtpResponse(const QString& code);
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
    struct Exchange {
        QString senderAddress;
        QString recipientAddress;
        QByteArray message;
        bool showStatus = false;
    };
    void buildWindow();
    // Opens the connection; 0 or the run-time error of a refused property or call.
    int connectTo(const QString& host, int port);
    // The fixed command-and-reply exchange; false at the first failed wait or refused send.
    bool SmtpDialogue(const Exchange& exchange);
    bool sendAndWait(const QByteArray& command, const char* code);
    // The end of every send of this window: an unload asked for meanwhile takes place now.
    void sendEnded();

    bool m_sending = false;
    bool m_unloadWhenDone = false;
};

} // namespace wl
