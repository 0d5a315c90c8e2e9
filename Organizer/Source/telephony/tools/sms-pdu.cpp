// Encodes and decodes text-message PDUs as the phone line does:
//   sms-pdu encode NUMBER TEXT   prints "<length> <hex>" for each part
//   sms-pdu decode HEX...        prints the sender and text of received PDUs,
//                                parts of one message joined
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSMSPartCollector.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: sms-pdu encode NUMBER TEXT | sms-pdu decode HEX...\n", stderr);
    return 2;
}

void print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    // value(0) gives an empty string when there are no arguments, so a bare call falls through to
    // the usage text.
    if (arguments.value(0) == QLatin1String("encode") && arguments.size() == 3) {
        const QStringList pdus = LWSMSMessage(arguments[1], arguments[2]).pduStrings();
        // An empty list is the sign that the message could not be encoded. A long text that can be
        // sent gives several PDUs, printed in the order of the list.
        if (pdus.isEmpty()) {
            std::fputs("sms-pdu: the message cannot be sent (number or text too long)\n", stderr);
            return 1;
        }
        for (const QString& pdu : pdus)
            print(QString::number(LWSMSMessage::pduStringLengthForSending(pdu)) + QLatin1Char(' ') + pdu);
        return 0;
    }
    if (arguments.value(0) == QLatin1String("decode") && arguments.size() >= 2) {
        // A bad PDU is counted and skipped, so the others are still decoded; one failure is enough
        // to make the exit code 1.
        int failures = 0;
        // Printing is left to this callback, not done in the loop, because the parts of one
        // message have to be joined first.
        LWSMSPartCollector collector([](const std::shared_ptr<LWSMSMessage>& message) {
            print(QStringLiteral("from: ") + message->phoneNumber());
            print(QStringLiteral("text: ") + message->message());
        });
        for (const QString& hex : arguments.mid(1)) {
            const auto message = LWSMSMessage::messageWithIncomingPDUString(hex.trimmed());
            if (!message) {
                std::fprintf(stderr, "sms-pdu: not a PDU: %s\n", hex.toUtf8().constData());
                ++failures;
                continue;
            }
            collector.addMessage(message);
        }
        // Hands on the messages that still lack parts. It must follow the last addMessage, since a
        // later PDU could complete a set.
        collector.handOnIncompleteSets();
        return failures == 0 ? 0 : 1;
    }
    return usage();
}
