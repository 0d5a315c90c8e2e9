// Notifications that reach the user's other processes: a D-Bus signal on
// the session bus carrying a name, a sender string and a small dictionary of
// strings, integers and booleans. Without a session bus, posting does nothing.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform {

class DistributedNotificationCenter : public QObject {
    Q_OBJECT
public:
    static DistributedNotificationCenter& defaultCenter();

    using Handler
        = std::function<void(const QString& name, const QString& object, const QVariantMap& userInfo)>;

    // False when there is no session bus.
    bool isAvailable() const;
    // Values other than strings, integers and booleans are left out of the user info.
    void postNotification(const QString& name, const QString& object, const QVariantMap& userInfo);
    // Waits until what was posted has left this process (before it ends).
    void flush();
    // Calls the handler on this thread's event loop for every notification of
    // that name from any process, this one included; returns a token.
    int addObserver(const QString& name, Handler handler);
    void removeObserver(int token);

private slots:
    void receive(const QString& name, const QString& object, const QVariantMap& userInfo);

private:
    DistributedNotificationCenter();
    struct Observer {
        int token;
        QString name;
        Handler handler;
    };
    bool _connected = false;
    int _nextToken = 1;
    QList<Observer> _observers;
};

} // namespace platform
