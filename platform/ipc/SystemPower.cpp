// logind's PrepareForSleep, as will-sleep and did-wake notices.
#include "platform/ipc/SystemPower.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>

namespace platform {

const QString WorkspaceWillSleepNotification = QStringLiteral("NSWorkspaceWillSleepNotification");
const QString WorkspaceDidWakeNotification = QStringLiteral("NSWorkspaceDidWakeNotification");

namespace {

class PrepareForSleepListener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // logind sends true just before the computer sleeps and false once it is awake again.
    void prepareForSleep(bool sleeping)
    {
        NotificationCenter::defaultCenter().postNotification(
            sleeping ? WorkspaceWillSleepNotification : WorkspaceDidWakeNotification);
    }
};

} // namespace

bool startSystemPowerNotices()
{
    QCoreApplication* app = QCoreApplication::instance();
    // The mark is a property of the application object, so it goes away together with the
    // listener, which is that object's child.
    static const char* const started = "platformSystemPowerNotices";
    if (!app)
        return false;
    if (app->property(started).toBool())
        return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    auto* listener = new PrepareForSleepListener(app);
    // A refused connection removes the listener and leaves the mark unset, so a later call tries
    // again from the start.
    if (!bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), listener,
            SLOT(prepareForSleep(bool)))) {
        listener->deleteLater();
        return false;
    }
    app->setProperty(started, true);
    return true;
}

} // namespace platform

#include "SystemPower.moc"
