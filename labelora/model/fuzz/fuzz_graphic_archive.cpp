// Loads a graphic from arbitrary old-style text, as a design file gives it;
// any outcome but a crash is fine, and a loaded graphic must write itself again.
#include "labelora/model/RBGraphic.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariant plist = platform::propertyListFromOpenStepData(text);
    if (plist.typeId() != QMetaType::QVariantMap)
        return 0;
    const std::shared_ptr<RBGraphic> graphic
        = RBGraphic::graphicWithPropertyListRepresentation(plist.toMap());
    if (graphic && graphic->description().isEmpty())
        __builtin_trap();
    return 0;
}
