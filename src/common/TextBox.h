#pragma once

// A one-line text box whose Change handler runs only when its text really changes, whether the user
// typed or code wrote it. A box that serves as a hidden store (setStore) keeps its text itself and hands it
// to the line edit only when it comes on screen, so a large stored text costs no layout.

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
    // Adds text at the end without copying what the box holds.
    void appendText(const QString& text);
    void setStore(bool store) { m_store = store; }

    std::function<void()> Change;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onEdited(const QString& text);
    // Shows m_text now, or once the store is shown, and tells Change.
    void afterTextChange();
    void showText();
    QString m_text;
    bool m_writing = false;
    bool m_store = false;
    bool m_stale = false; // the line edit does not show m_text yet
};

} // namespace wl
