// Reads binary data; what reads must write and read back equal. A refusal
// must name its byte offset.
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Error error;
    const QVariant value = propertyListFromBinaryData(input, &error);
    if (!value.isValid()) {
        if (error.code() != PropertyListReadCorruptError
            || !error.localizedDescription().contains(QLatin1String("byte offset ")))
            std::abort();
        return 0;
    }
    const QByteArray written = dataFromPropertyList(value, PropertyListFormat::Binary, &error);
    if (!error.isNull())
        std::abort();
    const QVariant again = propertyListFromBinaryData(written, &error);
    if (!error.isNull() || !propertyListsEqual(value, again))
        std::abort();
    return 0;
}
