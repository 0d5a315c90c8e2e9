// The process's notification centre: named notifications posted by an object
// and delivered at once, in order of registration, to the observers that match.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* object = nullptr; // the poster's identity; may be null
    QVariantMap userInfo;
};

using NotificationHandler = std::function<void(const Notification&)>;

class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name matches every name, a null object every poster. One observer may
    // register any number of times; each registration is delivered separately.
    void addObserver(
        const void* observer, const QString& name, const void* object, NotificationHandler handler);
    // Removes every registration of the observer.
    void removeObserver(const void* observer);
    // Removes the observer's registrations for that name and poster; an empty name or a
    // null object does not restrict the removal.
    void removeObserver(const void* observer, const QString& name, const void* object);

    // Synchronous. A registration removed while a notification is delivered is not called
    // afterwards; one added during delivery waits for the next notification.
    void postNotification(const Notification& notification);
    void postNotification(
        const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

private:
    struct Registration {
        const void* observer;
        QString name;
        const void* object;
        NotificationHandler handler;
        bool removed = false;
    };
    void removeWhere(const std::function<bool(const Registration&)>& matches);

    std::vector<std::shared_ptr<Registration>> _registrations;
};

// Observes the default centre under its own identity and stops observing when destroyed.
class ScopedObserver {
public:
    ScopedObserver() = default;
    ~ScopedObserver();
    ScopedObserver(const ScopedObserver&) = delete;
    ScopedObserver& operator=(const ScopedObserver&) = delete;

    void observe(const QString& name, const void* object, NotificationHandler handler);
    void stopObserving();
};

} // namespace platform
