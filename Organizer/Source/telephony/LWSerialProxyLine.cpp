// The proxy program's line over the session bus.
#include "Organizer/Source/telephony/LWSerialProxyLine.h"

#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "platform/ipc/DistributedObjectProxy.h"

const QString LWSerialProxyName = QStringLiteral("VazezurazAruraZezed");
const QString LWSerialControllerInterface = QStringLiteral("com.varimel.LWSerialControllerProtocol");

LWSerialProxyLine::LWSerialProxyLine(std::unique_ptr<platform::DistributedObjectProxy> proxy)
    : _proxy(std::move(proxy))
{
}

LWSerialProxyLine::~LWSerialProxyLine() = default;

bool LWSerialProxyLine::isValid() const
{
    return _proxy->isValid();
}

// Fetches the introspection text on first use and keeps it in _introspection for the life of the
// line, so later checks cost no further request. The test is a plain text search for the opening
// of a method element. The closing quote in the pattern makes the name match whole: asking for
// "send" doesn't find "sendToVoiceMail".
bool LWSerialProxyLine::declares(const QString& method)
{
    if (!_introspection)
        _introspection = _proxy->introspect();
    return _introspection->contains(QStringLiteral("<method name=\"%1\"").arg(method));
}

// The converted reply is all a caller gets: a false here doesn't tell whether the program answered
// no or the call gave nothing usable.
bool LWSerialProxyLine::boolCall(const QString& method)
{
    return _proxy->call(method).toBool();
}

bool LWSerialProxyLine::connect()
{
    return boolCall(QStringLiteral("connect"));
}

bool LWSerialProxyLine::disconnect()
{
    return boolCall(QStringLiteral("disconnect"));
}

bool LWSerialProxyLine::isConnected()
{
    return boolCall(QStringLiteral("isConnected"));
}

void LWSerialProxyLine::dialNumber(const QString& number)
{
    _proxy->call(QStringLiteral("dialNumber"), { number });
}

void LWSerialProxyLine::answer()
{
    _proxy->call(QStringLiteral("answer"));
}

void LWSerialProxyLine::hangup()
{
    _proxy->call(QStringLiteral("hangup"));
}

bool LWSerialProxyLine::isOnHook()
{
    return boolCall(QStringLiteral("isOnHook"));
}

QString LWSerialProxyLine::description()
{
    return _proxy->call(QStringLiteral("description")).toString();
}

// Does nothing, and reports nothing, when the object doesn't declare the operation.
void LWSerialProxyLine::sendToVoiceMail()
{
    if (declares(QStringLiteral("sendToVoiceMail")))
        _proxy->call(QStringLiteral("sendToVoiceMail"));
}

bool LWSerialProxyLine::canSendSMSMessage()
{
    // The order matters: an object without the operation counts as unable to send, and isn't
    // called.
    return declares(QStringLiteral("canSendSMSMessage")) && boolCall(QStringLiteral("canSendSMSMessage"));
}

void LWSerialProxyLine::sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message)
{
    // The message object itself doesn't cross the bus, just its number and text, in that order.
    if (message && declares(QStringLiteral("sendSMSMessage")))
        _proxy->call(QStringLiteral("sendSMSMessage"), { message->phoneNumber(), message->message() });
}
