/*
 * Keeps the state the telephony tests share within one process: a bus, a resource bundle, an alert
 * responder and the recorded alerts. The lasting parts are set up once, while the alert list is
 * emptied at each setUp. Fetching the manager runs the setup first, so its proxy path is already
 * in place.
 */
#include "TelephonyTestSupport.h"

#include "Organizer/Source/telephony/LWSerialManager.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/ipc/PrivateSessionBus.h"

namespace telephony_test {

namespace {

QStringList& alerts()
{
    static QStringList list;
    return list;
}

} // namespace

void setUp()
{
    static const platform::PrivateSessionBus bus;
    static const bool once = [] {
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(DAYMORA_RESOURCES)));
        platform::Alert::setResponderForTesting([](platform::Alert& alert) {
            alerts().append(alert.messageText() + QStringLiteral(" | ") + alert.informativeText());
            return qint64(platform::AlertFirstButtonReturn);
        });
        LWSerialManager::setProxyExecutablePath(QStringLiteral(STAND_IN_PROXY));
        return true;
    }();
    (void)once;
    alerts().clear();
}

LWSerialManager& manager()
{
    setUp();
    return LWSerialManager::defaultManager();
}

QStringList takeAlerts()
{
    QStringList taken = alerts();
    // Taking also empties the list, so each alert is returned by one call only.
    alerts().clear();
    return taken;
}

RecordingCallController& recordCalls()
{
    auto controller = std::make_unique<RecordingCallController>();
    // The reference is taken before the move and stays good, since moving a unique_ptr leaves the
    // object where it is.
    RecordingCallController& recording = *controller;
    LWIncomingCallController::setSharedController(std::move(controller));
    return recording;
}

} // namespace telephony_test
