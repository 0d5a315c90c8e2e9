// Reads what a phone sends: the bytes as received PDU data, and as phone
// output joined into lines whose hexadecimal ones are read as PDUs. No line
// may be longer than the reader's limit; a received message's text must go
// out again as PDUs unless it needs too many parts.
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSerialLineReader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void readPDU(const std::shared_ptr<LWSMSMessage>& message)
{
    if (!message)
        return;
    const LWSMSMessage reply(QStringLiteral("12345"), message->message());
    if (reply.pduStrings().isEmpty() && message->message().size() < 153)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    readPDU(LWSMSMessage::messageWithIncomingPDUData(input));
    LWSerialLineReader reader(LWSerialLineReader::Encoding::UTF8);
    // In two reads, as a phone's output arrives.
    QStringList lines = reader.addBytes(input.left(input.size() / 2));
    lines += reader.addBytes(input.mid(input.size() / 2));
    for (const QString& line : lines) {
        if (line.size() > LWSerialLineReader::maximumLineLength)
            std::abort();
        readPDU(LWSMSMessage::messageWithIncomingPDUString(line));
    }
    return 0;
}
