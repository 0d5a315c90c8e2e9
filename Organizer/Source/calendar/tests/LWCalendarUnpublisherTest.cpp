// Unpublishing against a web server on 127.0.0.1.
#include "Organizer/Source/calendar/LWCalendarUnpublisher.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "testing/ChallengingHttpServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LWCalendarUnpublisher, theSettingsGoOnlyOnceTheServerRemovedTheFile)
{
    for (const int status : { 403, 204 }) {
        QTemporaryDir folder;
        QKLibrary library(
            folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
        ASSERT_TRUE(library.connectWithError(nullptr));
        ChallengingHttpServer server(status);
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        calendar->setValue(QKDMCalendar::Published, QKDMCalendarPublishSubscribeStatusProperty);
        const QString address = QStringLiteral("http://ann@127.0.0.1:%1/Work.ics").arg(server.port());
        calendar->setPublishSubscribeURL(address);
        library.addRecord(calendar);
        ASSERT_TRUE(library.save());

        const auto credential = LWCalendarUnpublisher::credentialForAddress(
            QUrl(address), [](const QString& host, const QString& user) {
                return host == QLatin1String("127.0.0.1") && user == QLatin1String("ann")
                    ? QStringLiteral("pw")
                    : QString();
            });
        ASSERT_TRUE(credential);
        EXPECT_EQ(credential->user, QStringLiteral("ann"));
        platform::Error error;
        const bool unpublished = LWCalendarUnpublisher::unpublish(calendar, *credential, &error);
        EXPECT_EQ(unpublished, status == 204);
        EXPECT_TRUE(server.request().contains("Authorization: Basic " + QByteArray("ann:pw").toBase64()));
        QKLibrary reopened(
            folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
        ASSERT_TRUE(reopened.connectWithError(nullptr));
        const auto stored = qkRecordCast<QKDMCalendar>(reopened.recordWithUniqueId(calendar->uniqueId()));
        EXPECT_EQ(stored->publishSubscribeStatus(), status == 204 ? 0 : 2);
        EXPECT_EQ(stored->publishSubscribeURL().isEmpty(), status == 204);
    }
}

TEST(LWCalendarUnpublisher, noUserOrNoStoredPasswordGivesNoCredential)
{
    const auto none = [](const QString&, const QString&) { return QString(); };
    EXPECT_FALSE(
        LWCalendarUnpublisher::credentialForAddress(QUrl(QStringLiteral("https://host/a.ics")), none));
    EXPECT_FALSE(
        LWCalendarUnpublisher::credentialForAddress(QUrl(QStringLiteral("https://u@host/a.ics")), none));
}

} // namespace
