// Reads old-style text; what reads must write and read back equal, as a
// property list and as a string table. A refusal must name its line.
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <cstdlib>

using namespace platform;

namespace {

// A refusal must carry the corrupt-read code and a line number; anything else aborts, which the
// fuzzer reports as a crash.
void checkRefusal(const Error& error)
{
    if (error.code() != PropertyListReadCorruptError
        || !error.localizedDescription().contains(QLatin1String("line ")))
        std::abort();
}

// The flag picks the same reader that produced the value, so both passes parse under the same
// rules.
void checkRoundTrip(const QVariant& value, bool asStringsTable)
{
    Error error;
    const QByteArray written = dataFromPropertyList(value, PropertyListFormat::OpenStep, &error);
    if (!error.isNull())
        std::abort();
    // The write has just been checked to leave the error null, so an error found after this call
    // belongs to the second read.
    const QVariant again = asStringsTable ? QVariant(stringsDictionaryFromData(written, &error))
                                          : propertyListFromOpenStepData(written, &error);
    if (!error.isNull() || !propertyListsEqual(value, again))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Wraps the bytes without copying, so input must not outlive this call.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Error error;
    const QVariant value = propertyListFromOpenStepData(input, &error);
    if (value.isValid())
        checkRoundTrip(value, false);
    else
        checkRefusal(error);

    // Runs whatever the first read gave, with its own error so that an earlier refusal cannot be
    // mistaken for this one.
    Error tableError;
    const QVariantMap table = stringsDictionaryFromData(input, &tableError);
    // The error decides here, because an empty map is also what an empty table would give.
    if (tableError.isNull())
        checkRoundTrip(table, true);
    else
        checkRefusal(tableError);
    return 0;
}
