// The search field of the document window's toolbar: a rounded field with a
// magnifier and a clear button that reports its text half a second after the
// last keystroke.
#pragma once

#include <QLineEdit>
#include <QTimer>

#include <functional>

class RBSearchField : public QLineEdit {
public:
    static constexpr int searchDelayMilliseconds = 500;

    explicit RBSearchField(const QRect& frame, QWidget* parent = nullptr);

    // Told the text once typing has paused.
    void setSearchHandler(std::function<void(const QString& text)> handler) { _handler = std::move(handler); }
    // Stops reporting; the field goes with its parent.
    void cleanup();
    // Puts the keyboard focus into the field.
    void makeFirstResponder();
    // The text searched for; never the placeholder.
    QString searchStr() const { return text(); }
    // The clear button: empties the field and reports the empty text at once.
    void deleteSearchTextAction();
    QAction* clearButton() const { return _clearButton; }
    bool searchPending() const { return _timer.isActive(); }

private:
    void processSearchStr();

    std::function<void(const QString&)> _handler;
    QTimer _timer;
    QAction* _clearButton;
};
