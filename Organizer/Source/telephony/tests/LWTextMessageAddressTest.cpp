// Text-message addresses handed to the desktop's "sms" handler, a desktop
// entry in the test's own data folders.
#include "Organizer/Source/telephony/LWTextMessageAddress.h"
#include "platform/workspace/DesktopLauncher.h"

#include "TelephonyTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, because QFile::open does not make them. A failed ASSERT_TRUE
// returns from this helper alone, so the calling test carries on without the file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(TextMessageAddress, DigitsWithALeadingOneForShortNumbers)
{
    // A number without a country code gets "+1": "555 1234" becomes +15551234. One that starts
    // with "+" keeps its own code, and text without a digit gives an empty address.
    const struct {
        const char* number;
        const char* address;
    } cases[] = { { "555 1234", "sms:+15551234" }, { "+44 20 7946 0000", "sms:+442079460000" },
        { "(555) 010-9999", "sms:+15550109999" }, { "call me; rm -rf", "" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(LWTextMessageAddress::addressForNumber(QString::fromUtf8(c.number)), c.address) << c.number;
}

TEST(TextMessageAddress, TheDefaultHandlerGetsTheAddressOrTheUserIsTold)
{
    telephony_test::setUp();
    std::vector<QStringList> started;
    // The runner records the launch instead of starting a program. It refers to the local list, so
    // the previous runner must be put back before the test returns.
    const auto previous = platform::DesktopLauncher::setRunnerForTesting(
        [&](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList { program } + arguments);
            return true;
        });
    telephony_test::takeAlerts();
    // No handler has been written yet, so the launch fails. The alert has no informative text,
    // which leaves the recorded entry ending in " | ".
    EXPECT_FALSE(LWTextMessageAddress::openForNumber(QStringLiteral("555 1234")));
    EXPECT_EQ(telephony_test::takeAlerts(), QStringList { "No application is set up to send text messages. | " });

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    writeFile(data + "/applications/org.example.Texts.desktop",
        "[Desktop Entry]\nType=Application\nName=Texts\nExec=true %u\n");
    // The default names the desktop entry by its file name, so this text and the file written
    // above must agree.
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/sms=org.example.Texts.desktop\n");
    EXPECT_TRUE(LWTextMessageAddress::openForNumber(QStringLiteral("555 1234")));
    ASSERT_EQ(started.size(), 1u);
    // The first element is the program, which mid(1) drops; what remains shows the address put in
    // place of %u.
    EXPECT_EQ(started[0].mid(1), QStringList { "sms:+15551234" });
    EXPECT_TRUE(telephony_test::takeAlerts().isEmpty());
    platform::DesktopLauncher::setRunnerForTesting(previous);
}

} // namespace
