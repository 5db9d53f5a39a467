#pragma once

// A one-line text box whose Change handler runs only when its text really changes, whether the user
// typed or code wrote it.

#include <QLineEdit>
#include <functional>

namespace wl {

class TextBox final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBox)

public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
    void setText(const QString& text);
    std::function<void()> Change;

private:
    void onEdited(const QString& text);
    QString m_text;
    bool m_writing = false;
};

} // namespace wl
