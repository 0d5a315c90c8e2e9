// The responder chain: actions (named by their selector, "newDocument:") go to
// the first responder of the chain that has them. Items that send actions are
// validated through the same chain: an item whose action nobody has is
// disabled, and the responder that has it may enable, retitle or check it.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QAction;
class QIcon;
class QObject;

namespace platform {

// A menu item or toolbar item being validated: a Qt action with the
// selector in its "action" property and the tag in its "tag" property.
class ValidatedItem {
public:
    explicit ValidatedItem(QAction* action)
        : _action(action)
    {
    }
    static void setAction(QAction* item, const QString& action, qint64 tag = 0);
    // The identifier of a toolbar item; empty for a menu item.
    static void setItemIdentifier(QAction* item, const QString& identifier);

    QString action() const;
    qint64 tag() const;
    QString itemIdentifier() const;
    QString title() const;
    void setTitle(const QString& title);
    void setImage(const QIcon& image);
    // The check mark; an item given a state becomes checkable.
    void setState(bool on);
    QAction* qAction() const { return _action; }

private:
    QAction* _action;
};

class Responder {
public:
    using ActionHandler = std::function<void(QObject* sender)>;

    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    Responder* nextResponder() const { return _nextResponder; }
    void setNextResponder(Responder* next) { _nextResponder = next; }

    virtual bool respondsToAction(const QString& action) const { return _actions.count(action) > 0; }
    // Runs the action when this responder has it; answers whether it did. An
    // action that comes back to the responder while its handler runs is not
    // run again, so a chain that leads back to it ends there.
    virtual bool performAction(const QString& action, QObject* sender);
    // Whether the item is enabled; it may retitle or check the item as well.
    virtual bool validateUserInterfaceItem(ValidatedItem& item) { return true; }

protected:
    void addAction(const QString& action, ActionHandler handler) { _actions[action] = std::move(handler); }

private:
    Responder* _nextResponder = nullptr;
    std::map<QString, ActionHandler> _actions;
    std::set<QString> _performing;
    // False once the responder is gone, which a handler may cause.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The first responder from first onward that has the action, or null.
Responder* targetForAction(Responder* first, const QString& action);
// Sends the action along the chain; false when nobody has it.
bool sendAction(Responder* first, const QString& action, QObject* sender = nullptr);
// Enables or disables the item by the chain; answers the state it got.
bool validateItem(Responder* first, QAction* item);

} // namespace platform
