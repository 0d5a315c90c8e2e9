// Reads a work order from arbitrary bytes in any property-list form and makes
// its records; any outcome but a crash is fine, and an order of a known type
// must give the lists its type reads and none of the others.
#include "labelora/model/RBWorkOrder.h"

#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::Error error;
    const std::optional<QVariantMap> order
        = RBWorkOrder::dictionaryFromData(bytes, QStringLiteral("fuzz.quomjvwork"), &error);
    if (!order) {
        if (error.isNull())
            __builtin_trap();
        return 0;
    }
    const auto type
        = RBWorkOrder::typeForOrderType(rbvalues::integerValue(order->value(QStringLiteral("OrderType"))));
    if (!type)
        return 0;
    const RBWorkOrder::Records records = RBWorkOrder::records(*order, *type);
    if (type->holdsActivities() != (records.events && records.tasks && !records.persons))
        __builtin_trap();
    return 0;
}
