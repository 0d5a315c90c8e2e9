// The incoming-call controller.
#include "Organizer/Source/telephony/LWIncomingCallController.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWIncomingCallWindowController.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "platform/foundation/Log.h"
#include "platform/ipc/DistributedObjectServer.h"

#include <QFile>

namespace {

const QString controllerName = QStringLiteral("OrganizerIncomingCallController");
const QString controllerInterface = QStringLiteral("com.varimel.LWIncomingCallController");

// The static holds the owning pointer, not the controller itself, so the instance can be swapped
// or dropped while callers keep asking for it here.
std::unique_ptr<LWIncomingCallController>& shared()
{
    static std::unique_ptr<LWIncomingCallController> controller;
    return controller;
}

// The cast folds both range checks into one: -1 becomes a huge unsigned value and fails, while 0
// to 3 pass. Each index into _controllersForTypes, which has four slots, must be guarded by this.
bool isCallType(int type)
{
    return unsigned(type) <= 3;
}

QString incomingCallInterfaceText()
{
    QFile resource(QStringLiteral(":/telephony/com.varimel.LWIncomingCallController.xml"));
    return resource.open(QIODevice::ReadOnly) ? QString::fromUtf8(resource.readAll()) : QString();
}

} // namespace

LWIncomingCallController& LWIncomingCallController::sharedController()
{
    if (!shared()) {
        shared() = std::make_unique<LWIncomingCallController>();
        // Runs after the pointer is stored, because the served methods call sharedController()
        // themselves and must find this instance. A controller put in by setSharedController is
        // not served here.
        shared()->serve();
    }
    return *shared();
}

// Assigning destroys the previous controller along with its server object. The windows it opened
// are not deleted; only its connections to them end. After a null, the next sharedController()
// call makes and serves a new one.
void LWIncomingCallController::setSharedController(std::unique_ptr<LWIncomingCallController> controller)
{
    shared() = std::move(controller);
}

LWIncomingCallController::LWIncomingCallController()
    : _context(std::make_unique<QObject>())
{
}

LWIncomingCallController::~LWIncomingCallController() = default;

void LWIncomingCallController::serve()
{
    _server = std::make_unique<platform::DistributedObjectServer>(
        controllerName, controllerInterface, incomingCallInterfaceText());
    // Reports of another process reach the shared controller, whichever it is then.
    const auto report = [](void (LWIncomingCallController::*method)(const QString&, int)) {
        // Captures only the method pointer, so a report is dispatched virtually on the controller
        // that is shared when it arrives. A missing type argument converts to 0.
        return [method](const QVariantList& arguments) {
            const QString number = arguments.value(0).toString();
            if (number.size() <= maximumServedNumberLength)
                (sharedController().*method)(number, arguments.value(1).toInt());
            return QVariant();
        };
    };
    _server->addMethod(QStringLiteral("phoneRangWithNumber"), report(&LWIncomingCallController::phoneRangWithNumber));
    _server->addMethod(QStringLiteral("phoneStoppedRingingWithNumber"),
        report(&LWIncomingCallController::phoneStoppedRingingWithNumber));
    _server->addMethod(
        QStringLiteral("phoneAnsweredWithNumber"), report(&LWIncomingCallController::phoneAnsweredWithNumber));
    if (!_server->registerName())
        platform::logWarning(QStringLiteral("Couldn't register proxy OrganizerIncomingCallController."));
}

void LWIncomingCallController::phoneRangWithNumber(const QString& number, int type)
{
    // Only rings look at the setting. If it is switched off during a call, the stop or answer
    // report still reaches the window already open.
    if (!LWPreferences::sharedPreferences().shouldNotifyUserWhenLineIsRinging() || !isCallType(type))
        return;
    // Number and line together form the key: the same number ringing on types 0 and 1 gets two
    // windows. A second ring on one line finds the first window and only raises its count.
    LWIncomingCallWindowController* window = _controllersForTypes[type].value(number);
    if (!window) {
        window = new LWIncomingCallWindowController;
        window->setSerialType(type);
        window->setPhoneNumber(number);
        window->setNote(std::make_shared<QKNote>(), true);
        _controllersForTypes[type].insert(number, window);
        // Both signals are connected because a window may be closed or destroyed first. Whichever
        // comes second finds no entry and does nothing. The table holds plain pointers, so an
        // entry must not outlive its window.
        const auto remove = [this, window] { removeCallWindowController(window); };
        QObject::connect(window, &LWSaveableWindowController::windowClosing, _context.get(), remove);
        QObject::connect(window, &QObject::destroyed, _context.get(), remove);
        window->show();
        window->raise();
        window->activateWindow();
    }
    window->phoneRang();
}

void LWIncomingCallController::phoneStoppedRingingWithNumber(const QString& number, int type)
{
    // The entry leaves the table before the window is told. A stop report following an answer
    // therefore finds nothing and cannot mark the call as missed, and a later ring from the same
    // number opens a new window.
    if (LWIncomingCallWindowController* window = take(number, type))
        window->phoneStoppedRinging();
}

void LWIncomingCallController::phoneAnsweredWithNumber(const QString& number, int type)
{
    if (LWIncomingCallWindowController* window = take(number, type))
        window->phoneAnswered();
}

LWIncomingCallWindowController* LWIncomingCallController::windowForNumber(const QString& number, int type) const
{
    return isCallType(type) ? _controllersForTypes[type].value(number) : nullptr;
}

LWIncomingCallWindowController* LWIncomingCallController::take(const QString& number, int type)
{
    return isCallType(type) ? _controllersForTypes[type].take(number) : nullptr;
}

void LWIncomingCallController::removeCallWindowController(const LWIncomingCallWindowController* window)
{
    // The window is going away: compare its address only.
    for (auto& controllers : _controllersForTypes) {
        for (auto it = controllers.begin(); it != controllers.end(); ++it) {
            if (it.value() == window) {
                // Erasing invalidates the iterator, so the search must end here; a window is
                // entered in one table only.
                controllers.erase(it);
                return;
            }
        }
    }
}
