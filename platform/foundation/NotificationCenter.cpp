/*
 * Keeps registrations in a list and calls the matching ones directly from the posting call. Each
 * post works on its own snapshot of shared pointers, and a removal both erases the entry and flags
 * it, so a snapshot that still holds it passes over it. A scoped observer registers its own
 * address with the default centre and withdraws it on destruction. The list has no lock, so
 * callers must keep to one thread or serialise their calls.
 */
#include "platform/foundation/NotificationCenter.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: objects destroyed at exit (static ones too) still reach it.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(
    const void* observer, const QString& name, const void* object, NotificationHandler handler)
{
    // Calling an empty std::function throws, so such a handler is never registered.
    if (!handler)
        return;
    _registrations.push_back(
        std::make_shared<Registration>(Registration { observer, name, object, std::move(handler) }));
}

void NotificationCenter::removeObserver(const void* observer)
{
    removeWhere([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const void* object)
{
    removeWhere([&](const Registration& r) {
        return r.observer == observer && (name.isEmpty() || r.name == name)
            && (!object || r.object == object);
    });
}

void NotificationCenter::removeWhere(const std::function<bool(const Registration&)>& matches)
{
    // Deliveries in progress hold their own references; the flag keeps them from calling.
    std::erase_if(_registrations, [&](const std::shared_ptr<Registration>& r) {
        if (!matches(*r))
            return false;
        r->removed = true;
        return true;
    });
}

void NotificationCenter::postNotification(const Notification& notification)
{
    // A handler may change or destroy the caller's notification while later targets still need it.
    const Notification copy = notification;
    // Handlers may add or remove observers, which would invalidate iterators into the list itself.
    std::vector<std::shared_ptr<Registration>> targets;
    for (const auto& r : _registrations) {
        if ((r->name.isEmpty() || r->name == copy.name) && (!r->object || r->object == copy.object))
            targets.push_back(r);
    }
    for (const auto& r : targets) {
        // Tested just before each call, because an earlier handler in this loop may have removed
        // this one.
        if (!r->removed)
            r->handler(copy);
    }
}

void NotificationCenter::postNotification(
    const QString& name, const void* object, const QVariantMap& userInfo)
{
    postNotification(Notification { name, object, userInfo });
}

ScopedObserver::~ScopedObserver()
{
    stopObserving();
}

void ScopedObserver::observe(const QString& name, const void* object, NotificationHandler handler)
{
    NotificationCenter::defaultCenter().addObserver(this, name, object, std::move(handler));
}

void ScopedObserver::stopObserving()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

} // namespace platform
