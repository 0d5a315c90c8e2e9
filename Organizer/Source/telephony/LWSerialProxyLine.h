// The line of serial type 3: the outside proxy program's root object, reached
// over the session bus under "VazezurazAruraZezed" through the line protocol's
// bus interface. The optional operations are used when the object declares them.
#pragma once

#include "Organizer/Source/telephony/LWSerialControllerProtocol.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class DistributedObjectProxy;
}

extern const QString LWSerialProxyName; // "VazezurazAruraZezed"
extern const QString LWSerialControllerInterface; // "com.varimel.LWSerialControllerProtocol"

class LWSerialProxyLine : public LWSerialControllerProtocolExpanded, public LWSerialControllerProtocolSMS {
public:
    explicit LWSerialProxyLine(std::unique_ptr<platform::DistributedObjectProxy> proxy);
    ~LWSerialProxyLine() override;

    // NO once the proxy left the bus.
    bool isValid() const;
    platform::DistributedObjectProxy& proxy() { return *_proxy; }

    bool connect() override;
    bool disconnect() override;
    bool isConnected() override;
    void dialNumber(const QString& number) override;
    void answer() override;
    void hangup() override;
    bool isOnHook() override;
    QString description() override;
    void sendToVoiceMail() override;
    bool canSendSMSMessage() override;
    void sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message) override;

private:
    bool declares(const QString& method);
    bool boolCall(const QString& method);

    std::unique_ptr<platform::DistributedObjectProxy> _proxy;
    std::optional<QString> _introspection;
};
