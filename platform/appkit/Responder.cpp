/*
 * Keeps an item's selector, tag and identifier as dynamic properties of its QAction, and resolves
 * the selector by walking from responder to responder until one answers that it has it. Sending
 * and validating share that search, so an item is judged by the same responder that would perform
 * its action.
 */
#include "platform/appkit/Responder.h"

#include <QAction>

namespace platform {

namespace {

const char* const actionProperty = "platformAction";
const char* const tagProperty = "platformTag";
const char* const identifierProperty = "platformItemIdentifier";

} // namespace

void ValidatedItem::setAction(QAction* item, const QString& action, qint64 tag)
{
    item->setProperty(actionProperty, action);
    item->setProperty(tagProperty, tag);
}

void ValidatedItem::setItemIdentifier(QAction* item, const QString& identifier)
{
    item->setProperty(identifierProperty, identifier);
}

QString ValidatedItem::itemIdentifier() const
{
    return _action->property(identifierProperty).toString();
}

void ValidatedItem::setImage(const QIcon& image)
{
    _action->setIcon(image);
}

QString ValidatedItem::action() const
{
    return _action->property(actionProperty).toString();
}

qint64 ValidatedItem::tag() const
{
    return _action->property(tagProperty).toLongLong();
}

QString ValidatedItem::title() const
{
    return _action->text();
}

void ValidatedItem::setTitle(const QString& title)
{
    if (_action->text() != title)
        _action->setText(title);
}

void ValidatedItem::setState(bool on)
{
    // Checkable comes first, since a check state counts only on a checkable action.
    _action->setCheckable(true);
    _action->setChecked(on);
}

// Tells a performAction() still on the stack, which holds its own copy of the flag, that the
// members are gone.
Responder::~Responder()
{
    *_alive = false;
}

bool Responder::performAction(const QString& action, QObject* sender)
{
    const auto it = _actions.find(action);
    // The guard is kept per action: a handler may trigger a different action on the same
    // responder, but a nested call of its own returns false.
    if (it == _actions.end() || _performing.contains(action))
        return false;
    const ActionHandler handler = it->second; // the handler may change the table
    // This copy outlives the responder; reading the member after the handler deleted it would
    // touch freed memory.
    const std::shared_ptr<bool> alive = _alive;
    _performing.insert(action);
    handler(sender);
    // The set went with the responder if the handler destroyed it, so the entry is removed only
    // while it lives.
    if (*alive)
        _performing.erase(action);
    return true;
}

Responder* targetForAction(Responder* first, const QString& action)
{
    for (Responder* r = first; r; r = r->nextResponder()) {
        if (r->respondsToAction(action))
            return r;
    }
    return nullptr;
}

bool sendAction(Responder* first, const QString& action, QObject* sender)
{
    Responder* target = targetForAction(first, action);
    // The search does not go on past the target: if it declines, the result is false even when a
    // later responder has the action.
    return target && target->performAction(action, sender);
}

bool validateItem(Responder* first, QAction* item)
{
    ValidatedItem validated(item);
    Responder* target = targetForAction(first, validated.action());
    const bool enabled = target && target->validateUserInterfaceItem(validated);
    item->setEnabled(enabled);
    return enabled;
}

} // namespace platform
