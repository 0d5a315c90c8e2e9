// Removing a file from a web server started by the test on 127.0.0.1.
#include "frameworks/RUDazizodazi/QKDAVManager.h"

#include "testing/ChallengingHttpServer.h"

#include <gtest/gtest.h>

namespace {

TEST(QKDAVManager, deletesWithTheCredentialAndReportsARefusal)
{
    // 204 is success without a body and 403 a refusal, so the same request is tried with both
    // outcomes.
    for (const int status : { 204, 403 }) {
        // Each round starts a new server, whose port goes into the address below.
        ChallengingHttpServer server(status);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/calendars/Work.ics").arg(server.port()));
        platform::Error error;
        const bool deleted = QKDAVManager::sharedManager().deleteFileAtURL(
            url, QStringLiteral("ann"), QStringLiteral("secret"), &error);
        EXPECT_EQ(deleted, status == 204);
        if (status != 204)
            EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("403")));
        const QByteArray request = server.request();
        EXPECT_TRUE(request.startsWith("DELETE /calendars/Work.ics HTTP/1.1")) << request.constData();
        // Basic authentication sends the user name and password joined by a colon, in Base64.
        EXPECT_TRUE(request.contains("Authorization: Basic " + QByteArray("ann:secret").toBase64()));
    }
}

TEST(QKDAVManager, refusesAddressesThatAreNotWebAddresses)
{
    // The first two have the wrong scheme; the third has the right one but an empty host, since
    // "nohost" follows the third slash and belongs to the path.
    for (const QString& address : { QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://host/x"),
             QStringLiteral("http:///nohost") }) {
        platform::Error error;
        EXPECT_FALSE(QKDAVManager::sharedManager().deleteFileAtURL(QUrl(address), {}, {}, &error));
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
}

} // namespace
