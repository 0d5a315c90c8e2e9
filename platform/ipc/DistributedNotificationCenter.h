// Notifications that reach the user's other processes: a D-Bus signal on
// the session bus carrying a name, a sender string and a small dictionary of
// strings, integers and booleans, within bounds both ways (other processes
// may send anything). Without a session bus, posting does nothing.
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

    // Names and keys; strings (the object too); entries of a user info.
    static constexpr qsizetype maximumKeyLength = 256;
    static constexpr qsizetype maximumStringLength = 4096;
    static constexpr qsizetype maximumEntryCount = 64;

    using Handler
        = std::function<void(const QString& name, const QString& object, const QVariantMap& userInfo)>;

    // False when there is no session bus.
    bool isAvailable() const;
    // Values other than strings, integers and booleans, and values beyond the
    // bounds, are left out of the user info; a name or object beyond them is not sent.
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
