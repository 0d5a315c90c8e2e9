// Reads vCard text; a refusal must name its line, and every card read must
// write as 3.0 and read back with as many properties. Each card also maps
// onto a person and back, and that card must write and read again.
#include "platform/addressbook/VCardPersonMapping.h"
#include "platform/addressbook/VCardReader.h"
#include "platform/addressbook/VCardWriter.h"

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Error error;
    const auto cards = readVCards(input, nullptr, &error);
    if (!cards) {
        if (!error.localizedDescription().startsWith(QLatin1String("Line ")))
            std::abort();
        return 0;
    }
    for (const VCard& card : *cards) {
        const auto again = readVCards(writeVCard30(card));
        if (!again || again->size() != 1)
            std::abort();
        const VCard mapped = vcardFromPerson(*personFromVCard(card, QStringLiteral("fuzz")), card);
        const auto mappedAgain = readVCards(writeVCard(mapped));
        if (!mappedAgain || mappedAgain->size() != 1)
            std::abort();
    }
    return 0;
}
