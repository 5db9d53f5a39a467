// Texts outside ASCII across the program's boundaries: typed into a window and stored as ANSI, read from the
// network's file, and handed as paths to the real shell and sound player.

#include "SetupFixture.h"

#include "common/Ansi.h"
#include "platform/sim/NetworkFile.h"
#include "support/Waiting.h"
#ifndef _WIN32
#include "platform/linux/LinuxShell.h"
#include "platform/linux/LinuxSound.h"
#endif

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QThread>

namespace wl::testing {
namespace {

// Types the text into the widget as key presses and releases.
void keyIn(QWidget* target, const QString& text)
{
    // The key code stays 0: the character travels in the event's text alone, so one without a key
    // of its own can be typed too. sendEvent returns after delivery, which keeps the characters in
    // order.
    for (const QChar c : text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &event);
        }
    }
}

class AnsiTextsTest : public SetupFixture {
protected:
    static QString utf8(const char* text) { return QString::fromUtf8(text); }
};

TEST_F(AnsiTextsTest, EuroTypedIntoAPropertiesFieldIsStoredAsItsAnsiByteAndReadBack)
{
    startWithPane();
    writeFile("SRV-A", lines(templateLines()));
    selectServer("SRV-A");
    Form1::get().mnuproperties_Click();
    Form10& w = Form10::get();
    w.Text4->setFocus();
    keyIn(w.Text4, utf8("Kostenstelle 5 € – Süd"));
    w.Command1_Click();

    // The euro is byte 0x80, the dash 0x96 and the ü 0xFC. The literal is split after \xFC because
    // the d that follows is a hex digit and would be read into the escape. The line breaks on both
    // sides show that the field fills a line of its own.
    EXPECT_NE(readFile("SRV-A").indexOf("\r\nKostenstelle 5 \x80 \x96 S\xFC"
                                        "d\r\n"),
              -1)
        << readFile("SRV-A").toStdString();
    selectServer("SRV-A");
    Form1::get().mnuproperties_Click();
    EXPECT_EQ(Form10::get().Text4->Text(), utf8("Kostenstelle 5 € – Süd"));
}

TEST_F(AnsiTextsTest, NamesFromTheNetworkFileShowAsWrittenAndMatchTheServerFile)
{
    writeFile(platform::NETWORK_FILE_NAME, R"({"localComputer": "WARDSTATION", "computers": [
        {"name": "WARDSTATION", "address": "10.0.0.1"},
        {"name": "SRV-A", "address": "10.0.0.2", "services": [
            {"name": "Wächter", "displayName": "Überwachung", "state": "running"},
            {"name": "Сервис", "displayName": "Служба", "state": "stopped"}]}]})");
    const platform::NetworkLoadResult loaded = platform::loadNetworkFile(filePath(platform::NETWORK_FILE_NAME));
    ASSERT_TRUE(loaded.network) << loaded.error.toStdString();
    useNetwork(*loaded.network);
    // The server file as the setup window writes it: ANSI.
    writeFile("Computers", "SRV-A\r\n");
    // The service is named in UTF-8 in the network file and in ANSI here; the check finds it only
    // if both are decoded to the same text.
    writeFile("SRV-A", toAnsi(utf8("Überwachung;Wächter;;;;;;\r\n[Properties:]\r\n")));
    Form1& f = startWithPane({"SRV-A"}, {"SRV-A"});

    selectServer("SRV-A");
    f.Command2->click();
    // The Cyrillic display name has six letters, hence six question marks. List1 and List3 run in
    // step: index 1 is the same service in both.
    ASSERT_EQ(f.List1->ListCount(), 2);
    // What ANSI cannot hold is "?", as the ANSI calls give it (and sorts before the letters).
    EXPECT_EQ(f.List1->List(0), "??????");
    EXPECT_EQ(f.List1->List(1), utf8("Überwachung"));
    EXPECT_EQ(f.List3->List(1), utf8("Wächter"));

    f.checkintervall("30");
    EXPECT_EQ(newLogFields(), QStringList{utf8("\tSRV-A\tWächter\tRunning")});
}

#ifndef _WIN32
// Waits for a file that a started program writes.
bool waitForFile(const QString& path)
{
    QDeadlineTimer deadline(WaitBoundMs);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(5);
    // Looks once more, so a file that appears just as the deadline passes still counts.
    return QFile::exists(path);
}

TEST_F(AnsiTextsTest, FailedServiceStartsItsProgramAndPlaysItsSoundAtPathsWithAccents)
{
    const QString dir = folder() + utf8("/Prüfungen");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString program = dir + utf8("/prüfung.sh");
    const QString sound = dir + utf8("/sirène.wav");
    // The script derives this path from its own $0, so the file turns up here only if the accented
    // path arrived undamaged.
    const QString started = dir + "/started";
    {
        // The scope closes both files before the cycle: that flushes them, and Linux refuses to
        // execute a file still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n");
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        QFile wave(sound);
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        // The length is given because the literal holds zero bytes, at which a count by terminator
        // would stop: 4 + 4 + 8 = 16.
        wave.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    }
    platform::LinuxShell shell(folder() + "/no opener");
    platform::LinuxSound player(tp().clock());
    platform::SystemServices real;
    real.shell = &shell;
    real.sound = &player;
    tp().setSystem(real);

    configure({{"SRV-A", {}}});
    // Written by hand as ANSI bytes, since the paths in the two actions hold accented letters.
    writeFile("SRV-A", toAnsi("Distributed File System;Dfs;Start program: " + program + ";Play Sound: " + sound +
                              ";;;;\r\n[Properties:]\r\n"));
    Form1& f = start();
    f.checkintervall("30");

    // The program runs as a process of its own, so its trace has to be waited for.
    ASSERT_TRUE(waitForFile(started)) << "the program did not start";
    const QStringList log = newLogFields();
    EXPECT_TRUE(log.contains("Program started: " + program)) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Play Sound " + sound + " successfully")) << log.join('\n').toStdString();
    EXPECT_EQ(player.playing(), sound);
    f.Command12->click();
}
#endif

} // namespace
} // namespace wl::testing
