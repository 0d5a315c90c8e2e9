// Unpublishing against a web server on 127.0.0.1.
#include "Organizer/Source/calendar/LWCalendarUnpublisher.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/ipc/PrivateSessionBus.h"
#include "platform/net/HttpCredentialStore.h"
#include "platform/net/SecretStore.h"
#include "testing/ChallengingHttpServer.h"
#include "testing/KeptBySystemLibraries.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The keyring starts on the first call over a bus of the tests' own; its
// session collection needs no unlock prompt.
bool storeInSessionKeyring(const QUrl& address, const QString& user, const QString& password)
{
    // Built on the first call and kept until the process ends, so both tests store into and search
    // the same bus.
    static platform::PrivateSessionBus bus;
    platform::Error error;
    // The key stands for the server and not for the whole address, which is why a password stored
    // for b.ics is found for a.ics further down.
    const bool stored
        = platform::SecretStore::storePassword(platform::HttpCredentialStore::serverKeyForURL(address), user,
            password, QStringLiteral("Calendar"), &error, platform::SecretStore::Collection::Session);
    EXPECT_TRUE(stored) << error.localizedDescription().toStdString();
    return stored;
}

TEST(LWCalendarUnpublisher, theSettingsGoOnlyOnceTheServerRemovedTheFile)
{
    // 403 stands for a server that refuses and 204 for one that removed the file. Each round has
    // its own folder, library and server, so nothing carries over.
    for (const int status : { 403, 204 }) {
        QTemporaryDir folder;
        QKLibrary library(
            folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
        ASSERT_TRUE(library.connectWithError(nullptr));
        ChallengingHttpServer server(status);
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        calendar->setValue(QKDMCalendar::Published, QKDMCalendarPublishSubscribeStatusProperty);
        // The address names the user, and the port is the one this round's server listens on.
        const QString address = QStringLiteral("http://ann@127.0.0.1:%1/Work.ics").arg(server.port());
        calendar->setPublishSubscribeURL(address);
        library.addRecord(calendar);
        ASSERT_TRUE(library.save());

        // Kept as publishing keeps it.
        ASSERT_TRUE(storeInSessionKeyring(QUrl(address), QStringLiteral("ann"), QStringLiteral("pw")));
        const auto credential = LWCalendarUnpublisher::credentialForAddress(QUrl(address));
        ASSERT_TRUE(credential);
        EXPECT_EQ(credential->user, QStringLiteral("ann"));
        platform::Error error;
        const bool unpublished = LWCalendarUnpublisher::unpublish(calendar, *credential, &error);
        EXPECT_EQ(unpublished, status == 204);
        // Basic authentication sends user and password joined by a colon in Base64, so this shows
        // that the stored password reached the server.
        EXPECT_TRUE(server.request().contains("Authorization: Basic " + QByteArray("ann:pw").toBase64()));
        // The test does not save after unpublishing, so what a second library reads here was
        // stored by unpublish itself.
        QKLibrary reopened(
            folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
        ASSERT_TRUE(reopened.connectWithError(nullptr));
        const auto stored = qkRecordCast<QKDMCalendar>(reopened.recordWithUniqueId(calendar->uniqueId()));
        // After 204 the status is 0 and the address empty; after 403 both stay as they were, so
        // the user can try again.
        EXPECT_EQ(stored->publishSubscribeStatus(), status == 204 ? 0 : 2);
        EXPECT_EQ(stored->publishSubscribeURL().isEmpty(), status == 204);
    }
}

TEST(LWCalendarUnpublisher, anAddressWithoutAUserTakesTheFirstStoredCredentialAndNoneWithoutOne)
{
    ASSERT_TRUE(storeInSessionKeyring(QUrl(QStringLiteral("https://cal.example.org/b.ics")),
        QStringLiteral("bea"), QStringLiteral("secret")));
    // Declared outside the block so that the result outlives the scope that limits what is excused
    // as kept by system libraries.
    std::optional<LWCalendarCredential> credential;
    {
        // libsecret keeps a few bytes of every item a search finds.
        KeptBySystemLibraries kept;
        credential = LWCalendarUnpublisher::credentialForAddress(
            QUrl(QStringLiteral("https://cal.example.org/a.ics")));
    }
    ASSERT_TRUE(credential);
    EXPECT_EQ(credential->user, QStringLiteral("bea"));
    EXPECT_EQ(credential->password, QStringLiteral("secret"));
    // Another port, another user or another host has nothing stored.
    KeptBySystemLibraries kept;
    // Each address differs from the stored one in one respect besides the path: port 8443 instead
    // of the https default, user zed instead of bea, or another host. The path alone did not
    // matter above.
    for (const char* address : { "https://cal.example.org:8443/a.ics", "https://zed@cal.example.org/a.ics",
             "https://other.example.org/a.ics" })
        EXPECT_FALSE(LWCalendarUnpublisher::credentialForAddress(QUrl(QString::fromLatin1(address))))
            << address;
}

} // namespace
