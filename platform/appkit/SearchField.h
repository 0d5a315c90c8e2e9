// A text field for searching, with a menu of search options behind the
// magnifier at its left. Its action runs half a second after the last
// keystroke that leaves text in it, and at once on Return and when its clear
// button empties it; a field that sends its whole search string acts on
// Return and the clear button only.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>

class QMenu;

namespace platform {

class SearchField : public QLineEdit {
public:
    explicit SearchField(QWidget* parent = nullptr);

    // Not owned; none takes the menu away.
    void setSearchMenu(QMenu* menu);
    QMenu* searchMenu() const { return _menu; }
    // Shows the menu below the field (as a click on the magnifier does).
    void popUpSearchMenu();

    void setAction(std::function<void(SearchField&)> action) { _action = std::move(action); }
    // Runs the action now, cancelling a pending one.
    void performAction();

    // On: no action while typing, the owner follows the edits itself.
    void setSendsWholeSearchString(bool whole);
    bool sendsWholeSearchString() const { return _sendsWholeSearchString; }
    // The enabling of a plain text field, leaving the menu's state alone.
    void setFieldEnabled(bool enabled) { QLineEdit::setEnabled(enabled); }

    static constexpr int actionDelayMilliseconds = 500;

private:
    QPointer<QMenu> _menu;
    QAction* _menuAction;
    QTimer _delay;
    std::function<void(SearchField&)> _action;
    bool _sendsWholeSearchString = false;
};

} // namespace platform
