#pragma once

// A settings value that is "the text of a number": the text read from the file, or a number that its
// owner set in memory, or nothing (not set). Its text form is the text as read, a number as its decimal
// digits, or the empty text; its value is the number, Val() of the text, or 0.

#include <QString>
#include <QtGlobal>
#include <variant>

namespace wl {

class NumberText final {
public:
    NumberText() = default;
    static NumberText fromText(const QString& text);
    static NumberText fromNumber(qint64 number);

    void setText(const QString& text) { m_held = text; }
    void setNumber(qint64 number) { m_held = number; }
    void clear() { m_held = std::monostate{}; }

    bool isEmpty() const;
    QString text() const;
    double value() const;

    bool operator==(const NumberText&) const = default;

private:
    std::variant<std::monostate, QString, qint64> m_held;
};

} // namespace wl
