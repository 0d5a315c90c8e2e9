// The text-message codec and the Bluetooth line's reading: encoding and
// decoding 10,000 mixed messages, 1 MB of phone output read through a
// pseudo-terminal by a connected line, and a ring until its incoming-call
// window shows, with 10,000 people in the local library.
#include "BenchmarkMain.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "Organizer/Source/telephony/LWIncomingCallController.h"
#include "Organizer/Source/telephony/LWIncomingCallWindowController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "platform/appkit/Alert.h"
#include "platform/devices/BoundRfcommStack.h"
#include "platform/devices/PseudoTerminal.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

const int messageCount = 10000;

// Short and long texts, 7-bit, with escapes, and UCS2.
std::vector<std::pair<QString, QString>> mixedMessages()
{
    // The fourth and fifth texts, 200 characters of 7-bit text and 121 of UCS2, exceed the 160 and
    // 70 that one message holds, so they also exercise splitting into parts.
    const QString texts[] = {
        QStringLiteral("See you at 8?"),
        QStringLiteral("Price: 20€ [incl. tax] ~ {ok}"),
        QStringLiteral("Привет, как дела?"),
        QString(200, QLatin1Char('x')),
        QString(120, QChar(0x0436)) + QStringLiteral("!"),
        QStringLiteral("Grüße aus Köln"),
    };
    std::vector<std::pair<QString, QString>> messages;
    // Numbers run from +491701000000 to +491701009999, and the texts take turns: message 7 gets
    // texts[1].
    for (int i = 0; i < messageCount; ++i)
        messages.emplace_back(QStringLiteral("+49170%1").arg(1000000 + i), texts[i % 6]);
    return messages;
}

// The PDUs a phone would store for our messages (SMS-DELIVER).
QString deliverFromSubmit(const QString& submitHex)
{
    // The layout relied on here: octet 0 is the service-centre length, 1 the message flags, 2 the
    // message reference, and from 3 on the address. The centre length must be zero, or every later
    // offset would shift.
    const QByteArray submit = QByteArray::fromHex(submitHex.toLatin1());
    // The address is a length octet, a type octet and two digits per octet, rounded up. A number
    // of 12 digits takes 2 + (12 + 1) / 2 = 8 octets.
    const int addressOctets = 2 + (quint8(submit[3]) + 1) / 2;
    QByteArray deliver;
    deliver.append('\0');
    // 0x04 marks a DELIVER with no more messages waiting. Bit 0x40 is carried over because it says
    // that the user data starts with a header; without it the header of a split message would be
    // read as text.
    deliver.append(char(0x04 | (quint8(submit[1]) & 0x40)));
    deliver.append(submit.mid(3, addressOctets));
    // The protocol identifier and the coding scheme, which both kinds of PDU hold right after the
    // address.
    deliver.append(submit.mid(3 + addressOctets, 2));
    // Seven octets of time stamp, which a DELIVER has at this place and a SUBMIT lacks.
    deliver.append(QByteArray::fromHex("62107161000080"));
    // Skips the identifier, the coding scheme and a validity period of one octet, then copies the
    // user data with its length. With 8 address octets the copy starts at octet 14. A validity
    // period of another size would shift it.
    deliver.append(submit.mid(3 + addressOctets + 3));
    return QString::fromLatin1(deliver.toHex());
}

void BM_EncodeMixedMessages(benchmark::State& state)
{
    // Built before the loop, so that only the encoding is measured.
    const auto messages = mixedMessages();
    qint64 parts = 0;
    for (auto _ : state) {
        for (const auto& [number, text] : messages) {
            const QStringList pdus = LWSMSMessage(number, text).pduStrings();
            parts += pdus.size();
            benchmark::DoNotOptimize(pdus);
        }
    }
    // The counter is given the work of one iteration; the library multiplies it by the iterations
    // and divides by the time.
    state.counters["messages/s"]
        = benchmark::Counter(double(messageCount), benchmark::Counter::kIsIterationInvariantRate);
    // The sum covers all iterations, so dividing by them gives the PDUs of one pass, more than
    // messageCount because long texts are split.
    state.counters["parts"] = double(parts) / double(state.iterations());
}
BENCHMARK(BM_EncodeMixedMessages)->Unit(benchmark::kMillisecond);

void BM_DecodeMixedMessages(benchmark::State& state)
{
    // Our own encoder supplies the input, turned into received form before timing starts. The
    // parts of a split message stay next to each other and in order.
    QStringList received;
    for (const auto& [number, text] : mixedMessages()) {
        for (const QString& pdu : LWSMSMessage(number, text).pduStrings())
            received.append(deliverFromSubmit(pdu));
    }
    for (auto _ : state) {
        for (const QString& pdu : received)
            benchmark::DoNotOptimize(LWSMSMessage::messageWithIncomingPDUString(pdu));
    }
    state.counters["PDUs/s"]
        = benchmark::Counter(double(received.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeMixedMessages)->Unit(benchmark::kMillisecond);

// Counts rings in place of the usual handling, so the reading benchmark opens no windows. The
// count is atomic, so it may be raised on another thread than the one that waits for it.
class CountingController : public LWIncomingCallController {
public:
    void phoneRangWithNumber(const QString&, int) override { ++rings; }
    std::atomic<int> rings { 0 };
};

// A phone that answers every command "OK".
class AnsweringPhone {
public:
    AnsweringPhone()
        : _thread([this] { answer(); })
    {
    }
    ~AnsweringPhone()
    {
        // The flag must be set before the join, or answer() would never return. It checks the flag
        // at least about every 50 ms, as poll() waits no longer, and the members it uses outlive
        // the join.
        _stop = true;
        _thread.join();
    }
    const QString& devicePath() const { return _terminal.devicePath(); }
    void send(const QByteArray& bytes) { _terminal.write(bytes); }

private:
    void answer()
    {
        while (!_stop) {
            pollfd fd { _terminal.deviceSideDescriptor(), POLLIN, 0 };
            if (::poll(&fd, 1, 50) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
            // One OK for each carriage return, so a command split over two reads is answered once
            // and two commands in one read twice. A failed read gives a negative n and skips the
            // loop.
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == '\r')
                    _terminal.write("\r\nOK\r\n");
            }
        }
    }
    platform::PseudoTerminal _terminal;
    std::atomic<bool> _stop { false };
    // Declared last, so that the terminal and the stop flag exist before the thread starts using
    // them.
    std::thread _thread;
};

void BM_ReadOneMegabyteOfPhoneOutput(benchmark::State& state)
{
    AnsweringPhone phone;
    // The stack, the preferences and the controller are all in place before the line is created
    // and connected. The stored address is the bound stack's own, which leads to the phone's
    // pseudo-terminal.
    platform::BluetoothStack::setShared(
        std::make_unique<platform::BoundRfcommStack>(phone.devicePath(), QStringLiteral("Bench")));
    LWPreferences::sharedPreferences().setShouldUseBluetoothPhone(true);
    LWPreferences::sharedPreferences().setBluetoothPhoneAddress(platform::BoundRfcommStack::boundAddress);
    auto controller = std::make_unique<CountingController>();
    // The shared controller takes over ownership below; this reference still reaches the count,
    // but only until that controller is replaced.
    CountingController& counting = *controller;
    LWIncomingCallController::setSharedController(std::move(controller));
    auto line = LWBluetoothSerial::create();
    if (!line || !line->connect()) {
        state.SkipWithError("the line did not connect");
        return;
    }
    // Rings, caller-ID lines and reports of other calls, about 1 MB.
    const QByteArray block = "\r\nRING\r\n\r\n+CLIP: \"+4917012345678\",145,,,,0\r\n\r\n*ECAV: 9,2,1\r\n";
    // A block is 60 bytes, so 1,048,576 / 60 gives 17,476 whole blocks. Each must count as exactly
    // one ring, although it holds both a RING and a caller-ID line.
    const int blocks = (1 << 20) / int(block.size());
    const QByteArray output = block.repeated(blocks);
    for (auto _ : state) {
        counting.rings = 0;
        // A pseudo-terminal buffers far less than 1 MB, so the write can block until the line has
        // read some of it. A thread of its own leaves this one free to run the loop.
        std::thread writer([&] { phone.send(output); });
        platform::runUntil([&] { return counting.rings == blocks; }, 120);
        writer.join();
        if (counting.rings != blocks)
            state.SkipWithError("not every ring arrived");
    }
    state.SetBytesProcessed(state.iterations() * output.size());
    // The line goes first, while the controller, the stack and the phone it worked with still
    // exist.
    line.reset();
    LWIncomingCallController::setSharedController(nullptr);
    platform::BluetoothStack::setShared(nullptr);
}
BENCHMARK(BM_ReadOneMegabyteOfPhoneOutput)->Unit(benchmark::kMillisecond)->Iterations(3);

QTemporaryDir& benchHome()
{
    static QTemporaryDir dir;
    return dir;
}

void fillPeople(int count)
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    library->connectWithError(nullptr);
    // The benchmark function can be called several times while the library settles on an iteration
    // count; later calls find the people already there.
    if (!library->people().isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Caller %1").arg(i), QKLastNameProperty);
        QKMultiValue phones;
        // Written with spaces, unlike the number that rings: "+49 170 1000001" here has to match
        // "+491701000001" there.
        phones.addValue(QStringLiteral("+49 170 %1").arg(1000000 + i), QKLabelMobile);
        person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
        library->addRecord(person);
    }
    library->save();
}

// One ring from a known caller until the window shows its card, then the window closes.
void BM_RingUntilWindowShows(benchmark::State& state)
{
    fillPeople(10000);
    LWPreferences::sharedPreferences().setShouldNotifyUserWhenLineIsRinging(true);
    LWIncomingCallController::setSharedController(std::make_unique<LWIncomingCallController>());
    LWIncomingCallController& controller = LWIncomingCallController::sharedController();
    int i = 0;
    for (auto _ : state) {
        // Six padded digits after +491701 give the numbers of fillPeople(): i = 1 rings as
        // +491701000001, Caller 1. The modulo keeps to the 10,000 known people.
        const QString number = QStringLiteral("+491701%1").arg(++i % 10000, 6, 10, QLatin1Char('0'));
        controller.phoneRangWithNumber(number, 0);
        LWIncomingCallWindowController* window = controller.windowForNumber(number, 0);
        // Asking for the contact too makes sure that the time includes a successful search among
        // the people, not just a bare window.
        if (!window || !window->isVisible() || !window->contact())
            state.SkipWithError("no window with the caller's card");
        state.PauseTiming();
        controller.phoneStoppedRingingWithNumber(number, 0);
        window->setWindowModified(false);
        window->close();
        // No event loop runs between iterations, so objects given to deleteLater() would pile up;
        // this deletes them now. The window pointer must not be used after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RingUntilWindowShows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A private home for the local library.
    for (const char* folder : { "config", "data", "cache", "state" })
        QDir().mkpath(benchHome().filePath(QString::fromLatin1(folder)));
    // Set before the benchmarks run, so that the local library is first opened in the temporary
    // folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", benchHome().filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", benchHome().filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", benchHome().filePath("cache").toUtf8());
    qputenv("XDG_STATE_HOME", benchHome().filePath("state").toUtf8());
    return runBenchmarks<QApplication>(argc, argv, [] {
        // Every alert is answered with its first button, so none waits for a user.
        platform::Alert::setResponderForTesting(
            [](platform::Alert&) { return qint64(platform::AlertFirstButtonReturn); });
    });
}
