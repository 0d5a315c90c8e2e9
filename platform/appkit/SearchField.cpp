// A search field with a menu and a delayed action.
#include "platform/appkit/SearchField.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace platform {

SearchField::SearchField(QWidget* parent)
    : QLineEdit(parent)
    , _menuAction(new QAction(this))
{
    setClearButtonEnabled(true);
    _menuAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    addAction(_menuAction, QLineEdit::LeadingPosition);
    _menuAction->setEnabled(false);
    connect(_menuAction, &QAction::triggered, this, &SearchField::popUpSearchMenu);
    _delay.setSingleShot(true);
    _delay.setInterval(actionDelayMilliseconds);
    connect(&_delay, &QTimer::timeout, this, &SearchField::performAction);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied field waits for Return rather than listing everything.
        if (_sendsWholeSearchString || text.isEmpty())
            _delay.stop();
        else
            _delay.start();
    });
    connect(this, &QLineEdit::returnPressed, this, &SearchField::performAction);
    // The clear button acts as Return does once it emptied the field, which
    // Qt does on the next pass.
    for (auto* button : findChildren<QToolButton*>()) {
        const QAction* shown = button->defaultAction();
        if (shown && shown->objectName() == QLatin1String("_q_qlineeditclearaction"))
            connect(button, &QToolButton::clicked, this, &SearchField::performAction, Qt::QueuedConnection);
    }
}

void SearchField::setSearchMenu(QMenu* menu)
{
    _menu = menu;
    _menuAction->setEnabled(menu != nullptr);
}

void SearchField::setSendsWholeSearchString(bool whole)
{
    _sendsWholeSearchString = whole;
    if (whole)
        _delay.stop();
}

void SearchField::popUpSearchMenu()
{
    if (_menu)
        _menu->popup(mapToGlobal(rect().bottomLeft()));
}

void SearchField::performAction()
{
    _delay.stop();
    if (_action)
        _action(*this);
}

} // namespace platform
