// Text-message counts.
#include "Organizer/Source/telephony/LWSMSCount.h"

#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/PDUExtensions.h"
#include "platform/foundation/StringTable.h"

// Counts a text in septets if the default alphabet can hold it, otherwise in UTF-16 units. A text
// that fits one message is worked out here; a longer one is split by LWSMSMessage, so the count
// agrees with what is sent. statusText picks its sentence from units and messages.
LWSMSCount LWSMSCount::forText(const QString& text)
{
    LWSMSCount count;
    const auto septets = dataUsingSMSDefaultAlphabetEncoding(text);
    const int single = septets ? 160 : 70;
    const int perPart = septets ? 153 : 67;
    count.units = septets ? int(septets->size()) : int(text.size());
    if (count.units == 0)
        return count;
    if (count.units <= single) {
        count.messages = 1;
        count.left = single - count.units;
        return count;
    }
    // The codec's own split, which never cuts an extension character or a surrogate pair.
    const qsizetype parts = LWSMSMessage(QStringLiteral("0"), text).pduStrings().size();
    // No parts means that the codec refused the text. The excess is at least 1, because parts cut
    // short to keep a character whole can run out before the plain product is reached.
    if (parts == 0) {
        count.tooLongBy = std::max(1, count.units - LWSMSMessage::maximumParts * perPart);
        return count;
    }
    count.messages = int(parts);
    // 200 septets need 2 parts, leaving 2 * 153 - 200 = 106.
    count.left = std::max(0, count.messages * perPart - count.units);
    return count;
}

QString LWSMSCount::statusText() const
{
    const auto text = [](const char* key) { return platform::localizedString(QString::fromUtf8(key), QString()); };
    if (units == 0)
        return text("Please enter the message text.");
    if (messages == 0)
        return text("Your text message is %u characters too long; please shorten it.")
            .replace(QStringLiteral("%u"), QString::number(tooLongBy));
    if (messages == 1)
        return text("%u characters left.").replace(QStringLiteral("%u"), QString::number(left));
    QString format = text("%u characters left (%u messages).");
    // Replaces just the first placeholder; the second is still needed for the number of messages.
    format.replace(format.indexOf(QStringLiteral("%u")), 2, QString::number(left));
    return format.replace(QStringLiteral("%u"), QString::number(messages));
}
