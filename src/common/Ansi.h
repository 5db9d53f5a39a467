#pragma once

// The program's texts are ANSI (the system's code page, Windows-1252 on Linux: platform/AnsiCodePage.h): its
// files and every text it hands to or takes from the platform's calls are ANSI bytes, held in memory as the
// characters they stand for. In a single-byte code page any bytes read come back out unchanged; a character
// ANSI cannot hold has no byte and is written as '?'.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string>

namespace wl {

QString fromAnsi(const QByteArray& bytes);
QString fromAnsi(const std::string& bytes);
QString fromAnsi(const char* bytes, qsizetype size);
QByteArray toAnsi(const QString& text);
std::string toAnsiString(QStringView text);
// Appends the ANSI bytes of text to bytes.
void appendAnsi(QByteArray& bytes, QStringView text);
// The most bytes writeAnsi writes for a text of size characters.
qsizetype maxAnsiSize(qsizetype size);
// Writes the ANSI bytes of text at out, which has room for maxAnsiSize(text.size()) bytes; the end of what it
// wrote.
char* writeAnsi(QStringView text, char* out);

} // namespace wl
