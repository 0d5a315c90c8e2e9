/*
 * Tests the HTTP client, the server keys of the credential store and the network diagnostics
 * against FakeHttpServer on the loopback address, so no outside host is needed. Each test scripts
 * the answers in a handler, sends requests through HttpClient::perform, and then checks the
 * response or the error, often together with what the server recorded. RecordingDelegate notes the
 * callbacks and supplies queued credentials. The certificate test makes its own key pair with the
 * openssl tool and changes trust that outlasts a single request, so it clears that trust at the
 * end.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/HttpCredentialStore.h"
#include "platform/net/NetworkDiagnostics.h"
#include "platform/net/testing/FakeHttpServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::HttpClient;
using platform::HttpRequest;
using testing_support::fakeHttpAnswer;
using testing_support::FakeHttpRequest;
using testing_support::FakeHttpServer;

namespace {

// Counts and stores what the client reports. Each challenge uses up one entry of answers, and once
// the list is empty the delegate declines; asked counts declined challenges too.
struct RecordingDelegate : platform::HttpClientDelegate {
    void httpDidReceiveResponse(const platform::HttpResponse& response) override
    {
        statuses.append(response.statusCode);
    }
    void httpDidReceiveDataOfLength(qint64 length) override { received += length; }
    void httpDidSendDataOfLength(qint64 length) override { sent += length; }
    bool httpCredentialForChallenge(
        const QUrl&, const QString& challengeRealm, platform::HttpCredential* credential) override
    {
        ++asked;
        realm = challengeRealm;
        if (answers.isEmpty())
            return false;
        *credential = answers.takeFirst();
        return true;
    }
    QList<int> statuses;
    qint64 received = 0;
    qint64 sent = 0;
    int asked = 0;
    QString realm;
    QList<platform::HttpCredential> answers;
};

HttpRequest requestFor(const QString& url)
{
    HttpRequest request;
    request.url = QUrl(url);
    // Stored credentials are switched off, so a test's outcome depends on what it supplies itself.
    request.useStoredCredentials = false;
    return request;
}

} // namespace

TEST(HttpClient, DownloadsWithCharsetLengthAndProgress)
{
    FakeHttpServer server([](const FakeHttpRequest&) {
        // The charset is quoted here on purpose: the expected encoding name below has no quotes.
        return fakeHttpAnswer(200,
            { { "Content-Type", "text/calendar; charset=\"ISO-8859-1\"" }, { "ETag", "\"v1\"" } },
            "BEGIN:VCALENDAR");
    });
    RecordingDelegate delegate;
    platform::Error error;
    const auto response = HttpClient::perform(requestFor(server.url("/cal.ics")), &delegate, &error);
    ASSERT_TRUE(response) << error.localizedDescription().toStdString();
    EXPECT_EQ(response->statusCode, 200);
    EXPECT_EQ(response->body, "BEGIN:VCALENDAR");
    EXPECT_EQ(response->textEncodingName(), "ISO-8859-1");
    // "BEGIN:VCALENDAR" is 15 bytes long, which the Content-Length, the body and the progress
    // total must agree on.
    EXPECT_EQ(response->expectedContentLength(), 15);
    // The server sent "ETag"; asking for "etag" shows that header names are matched without regard
    // to case.
    EXPECT_EQ(response->header("etag"), "\"v1\"");
    EXPECT_EQ(delegate.statuses, QList<int> { 200 });
    EXPECT_EQ(delegate.received, 15);
    EXPECT_EQ(server.requests().value(0).path, "/cal.ics");
}

TEST(HttpClient, OnlySuccessfulAnswersSucceed)
{
    // One row per raw answer: whether the request accepts a 304, whether perform should give a
    // response, and the error code expected if not. The code is unused in rows that succeed.
    struct Case {
        QByteArray answer;
        bool acceptsNotModified;
        bool succeeds;
        qint64 code;
    };
    // The same 304 stands in two rows, and only the request's acceptsNotModified decides between
    // success and failure. The last two rows are no valid HTTP: text without a status line, and a
    // connection closed without a byte.
    const Case cases[] = {
        { fakeHttpAnswer(204), false, true, 0 },
        { fakeHttpAnswer(304), true, true, 0 },
        { fakeHttpAnswer(304), false, false, platform::URLErrorHTTPStatus },
        { fakeHttpAnswer(404, {}, "missing"), false, false, platform::URLErrorHTTPStatus },
        { fakeHttpAnswer(500), false, false, platform::URLErrorHTTPStatus },
        { fakeHttpAnswer(412), false, false, platform::URLErrorHTTPStatus },
        { "garbage that is no HTTP\r\n\r\n", false, false, platform::URLErrorBadServerResponse },
        { "", false, false, platform::URLErrorNetworkConnectionLost },
    };
    for (const Case& c : cases) {
        // A new server for each row; the handler holds c by reference, which is fine because the
        // server ends with the loop body.
        FakeHttpServer server([&c](const FakeHttpRequest&) { return c.answer; });
        HttpRequest request = requestFor(server.url("/x"));
        request.acceptsNotModified = c.acceptsNotModified;
        platform::Error error;
        const auto response = HttpClient::perform(request, nullptr, &error);
        EXPECT_EQ(response.has_value(), c.succeeds) << c.answer.toStdString();
        if (!c.succeeds) {
            EXPECT_EQ(error.domain(), platform::URLErrorDomain);
            EXPECT_EQ(error.code(), c.code)
                << c.answer.toStdString() << error.localizedDescription().toStdString();
            // The error must also name the address that failed, so a caller can show it.
            EXPECT_EQ(error.userInfo().value(platform::ErrorFailingURLKey).toString(), server.url("/x"));
        }
    }
}

TEST(HttpClient, FollowsAtMostFiveRedirects)
{
    FakeHttpServer server([](const FakeHttpRequest& request) {
        // The number in the path is the count of redirects still to come: "/5" leads to "/4" and
        // so on down to "/0", which answers 200.
        const int hop = request.path.mid(1).toInt();
        // A path without a number converts to 0 and ends the chain as well, and so does one above
        // 10.
        if (hop == 0 || hop > 10)
            return fakeHttpAnswer(200, {}, "end");
        return fakeHttpAnswer(302, { { "Location", "/" + QByteArray::number(hop - 1) } });
    });
    platform::Error error;
    const auto five = HttpClient::perform(requestFor(server.url("/5")), nullptr, &error);
    ASSERT_TRUE(five) << error.localizedDescription().toStdString();
    EXPECT_EQ(five->body, "end");
    // The response carries the address reached last, not the one asked for.
    EXPECT_EQ(five->url, QUrl(server.url("/0")));
    // "/6" would need a sixth redirect to reach "/0", one more than allowed.
    EXPECT_FALSE(HttpClient::perform(requestFor(server.url("/6")), nullptr, &error));
    EXPECT_EQ(error.code(), platform::URLErrorHTTPTooManyRedirects);
}

TEST(HttpClient, SendsAPasswordOnlyAfterAChallenge)
{
    FakeHttpServer server([](const FakeHttpRequest& request) {
        // "ann:secret"
        if (request.header("Authorization") == "Basic YW5uOnNlY3JldA==")
            return fakeHttpAnswer(201, { { "ETag", "\"e1\"" } });
        // Both a missing and a wrong password get the same challenge, which drives the client
        // through its three attempts.
        return fakeHttpAnswer(401, { { "WWW-Authenticate", "Basic realm=\"Calendars\"" } });
    });
    HttpRequest request = requestFor(server.url("/ann/work.ics"));
    request.method = "PUT";
    request.body = "BEGIN:VCALENDAR";
    request.setHeader("If-None-Match", "*");
    // The request's own credential is wrong, so the client has to go on to the delegate, whose
    // single answer is right.
    request.credential = { "ann", "wrong" };
    RecordingDelegate delegate;
    delegate.answers = { { "ann", "secret" } };
    platform::Error error;
    const auto response = HttpClient::perform(request, &delegate, &error);
    ASSERT_TRUE(response) << error.localizedDescription().toStdString();
    EXPECT_EQ(response->statusCode, 201);
    // The response hands back the credential that worked, so the caller can tell it from the one
    // first given.
    EXPECT_EQ(response->credential.password, "secret");
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(delegate.realm, "Calendars");
    const QList<FakeHttpRequest> requests = server.requests();
    // One request without a password, one with "wrong" and one with "secret". The count is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].header("Authorization").isEmpty());
    EXPECT_EQ(requests[0].header("If-None-Match"), "*");
    // The body has to be sent again in full on the last attempt, after two refusals.
    EXPECT_EQ(requests[2].body, "BEGIN:VCALENDAR");
    // At least one full body of 15 bytes was reported; the repeated attempts may raise the total,
    // so no exact number is expected.
    EXPECT_GE(delegate.sent, 15);

    // Nobody to ask: the 401 stands.
    EXPECT_FALSE(HttpClient::perform(requestFor(server.url("/x")), nullptr, &error));
    EXPECT_EQ(error.code(), platform::URLErrorUserAuthenticationRequired);
}

TEST(HttpClient, RefusesOtherSchemesAndUnreachableServers)
{
    platform::Error error;
    // The scheme is refused with an error of its own, so no FTP server is needed here.
    EXPECT_FALSE(HttpClient::perform(requestFor("ftp://127.0.0.1/x"), nullptr, &error));
    EXPECT_EQ(error.code(), platform::URLErrorUnsupportedURL);
    quint16 port = 0;
    {
        // The server exists just long enough to get a free port. After the block nothing of this
        // test listens there, so connecting to it should be refused.
        FakeHttpServer closed([](const FakeHttpRequest&) { return QByteArray(); });
        port = closed.port();
    }
    EXPECT_FALSE(
        HttpClient::perform(requestFor(QStringLiteral("http://127.0.0.1:%1/").arg(port)), nullptr, &error));
    EXPECT_EQ(error.code(), platform::URLErrorCannotConnectToHost);
}

TEST(HttpCredentialStore, KeysServersByEffectivePort)
{
    using platform::HttpCredentialStore;
    // The key holds the scheme, the host in lower case and the port: 443 is filled in for https
    // and 80 for http, while the path is dropped. Two calendars on one server thus share a key.
    EXPECT_EQ(
        HttpCredentialStore::serverKeyForURL(QUrl("https://Example.org/cal")), "https://example.org:443");
    EXPECT_EQ(HttpCredentialStore::serverKeyForURL(QUrl("http://example.org/cal")), "http://example.org:80");
    EXPECT_EQ(
        HttpCredentialStore::serverKeyForURL(QUrl("http://example.org:8080/")), "http://example.org:8080");
    // A credential with an empty password is turned down.
    EXPECT_FALSE(HttpCredentialStore::storeCredential(QUrl("http://example.org/"), { "ann", "" }));
}

namespace {

// A certificate for 127.0.0.1 that no authority signed, made by the openssl tool.
bool makeTestCertificate(const QString& folder, QByteArray* certificate, QByteArray* key)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.setStandardOutputFile(QProcess::nullDevice());
    // The address is listed as a subjectAltName, so the name check can pass and the unknown signer
    // remains as the reason for refusal. The nodes option leaves the key unencrypted, as the
    // server reads it without a passphrase, and the key type matches the RSA key the server
    // expects.
    openssl.start(QStringLiteral("openssl"),
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
            "subjectAltName=IP:127.0.0.1", "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem" });
    // The exit code counts only after a normal end within 60 seconds; a tool that did not start,
    // crashed or hung gives -1.
    const int status = openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit
        ? openssl.exitCode()
        : -1;
    QFile certificateFile(folder + "/cert.pem");
    QFile keyFile(folder + "/key.pem");
    // A failing status stops the test before the files are opened, and certificate and key stay
    // unchanged on failure.
    if (status != 0 || !certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    *certificate = certificateFile.readAll();
    *key = keyFile.readAll();
    return true;
}

} // namespace

TEST(HttpClient, AnUntrustedCertificateFailsUntilTheUserAcceptsItsKey)
{
    QTemporaryDir folder;
    QByteArray certificate;
    QByteArray key;
    // Whatever keeps the certificate from being made skips the test instead of failing it.
    if (!makeTestCertificate(folder.path(), &certificate, &key))
        GTEST_SKIP() << "the openssl tool is missing";
    FakeHttpServer plain([](const FakeHttpRequest&) { return fakeHttpAnswer(200, {}, "plain"); });
    // Copied into the handler by value, since the handler runs in the other server's thread.
    const QByteArray downgrade = plain.url("/x").toUtf8();
    FakeHttpServer server(
        [downgrade](const FakeHttpRequest& request) {
            if (request.path == "/down")
                return fakeHttpAnswer(302, { { "Location", downgrade } });
            return fakeHttpAnswer(200, {}, "secure");
        },
        certificate, key);
    platform::Error error;
    // The first attempt has to fail, and its error must carry the digest of the certificate's key,
    // which the test then passes on as a user's consent would.
    EXPECT_FALSE(HttpClient::perform(requestFor(server.url("/cal.ics")), nullptr, &error));
    EXPECT_TRUE(platform::isServerCertificateError(error)) << error.code();
    const QByteArray digest = error.userInfo().value(platform::PeerCertificateDigestKey).toByteArray();
    ASSERT_EQ(digest.size(), 32);

    // Trust is given for the host without a port, and the same request now succeeds.
    HttpClient::trustCertificateForHost("127.0.0.1", digest);
    const auto response = HttpClient::perform(requestFor(server.url("/cal.ics")), nullptr, &error);
    ASSERT_TRUE(response) << error.localizedDescription().toStdString();
    EXPECT_EQ(response->body, "secure");
    // Never from https down to http.
    EXPECT_FALSE(HttpClient::perform(requestFor(server.url("/down")), nullptr, &error));
    EXPECT_EQ(error.code(), platform::URLErrorSecureConnectionFailed);
    // The plain server saw no request, so the redirect was stopped before anything was sent over
    // http.
    EXPECT_TRUE(plain.requests().isEmpty());
    // Another key for the host is refused.
    HttpClient::trustCertificateForHost("127.0.0.1", QByteArray(32, 'x'));
    // The false digest has the same 32 bytes as the real one, so it is refused for its content and
    // not its length. The failure also shows that the new digest replaced the one accepted before.
    EXPECT_FALSE(HttpClient::perform(requestFor(server.url("/cal.ics")), nullptr, &error));
    EXPECT_TRUE(platform::isServerCertificateError(error));
    // The trust is kept outside the request and would otherwise reach later tests in the same
    // process.
    HttpClient::forgetTrustedCertificates();
}

TEST(NetworkDiagnostics, ReportsEachStepUpToTheFirstFailure)
{
    quint16 closedPort = 0;
    {
        // Borrows a free port and gives it up again, so that the second report meets a refused
        // connection.
        FakeHttpServer closed([](const FakeHttpRequest&) { return QByteArray(); });
        closedPort = closed.port();
    }
    FakeHttpServer open([](const FakeHttpRequest&) { return fakeHttpAnswer(200); });
    const QStringList working = platform::NetworkDiagnostics::reportForURL(QUrl(open.url("/"))).split('\n');
    // An http address takes two steps, the lookup and the connection; the TLS step is left out.
    ASSERT_EQ(working.size(), 2);
    EXPECT_TRUE(working[0].startsWith("Looking up")) << working[0].toStdString();
    EXPECT_TRUE(working[1].endsWith("worked.")) << working[1].toStdString();
    const QStringList failing = platform::NetworkDiagnostics::reportForURL(
        QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)))
                                    .split('\n');
    // Also two lines: the lookup of a numeric address succeeds, and the failed connection is the
    // last line.
    ASSERT_EQ(failing.size(), 2);
    EXPECT_TRUE(failing[1].contains("failed")) << failing[1].toStdString();
}
