#pragma once

// The program's files hold ANSI text. Each byte is carried as the one character U+0000..U+00FF, so that
// bytes read come back out unchanged; a character beyond U+00FF has no byte and is written as '?'.

#include <QByteArray>
#include <QString>
#include <string>

namespace wl {

QString fromAnsi(const QByteArray& bytes);
QString fromAnsi(const std::string& bytes);
QByteArray toAnsi(const QString& text);

} // namespace wl
