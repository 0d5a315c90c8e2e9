// Removing a file from a web server started by the test on 127.0.0.1.
#include "frameworks/RUDazizodazi/QKDAVManager.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Challenges for a credential, answers the request that has one with the
// status, and keeps what it was asked last.
class OneShotHttpServer {
public:
    explicit OneShotHttpServer(int status)
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_socket, 1);
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // The first request without a credential is challenged.
        _thread = std::thread([this, status] {
            for (int round = 0; round < 2; ++round) {
                const int client = ::accept(_socket, nullptr, nullptr);
                if (client < 0)
                    return;
                QByteArray request;
                char buffer[4096];
                while (!request.contains("\r\n\r\n")) {
                    const ssize_t got = ::read(client, buffer, sizeof buffer);
                    if (got <= 0)
                        break;
                    request.append(buffer, got);
                }
                _request = request;
                const bool challenge = !request.contains("Authorization:");
                const QByteArray answer = challenge
                    ? QByteArray("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cal\"\r\n"
                                 "Content-Length: 0\r\nConnection: close\r\n\r\n")
                    : "HTTP/1.1 " + QByteArray::number(status)
                        + " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::write(client, answer.constData(), answer.size());
                ::close(client);
                if (!challenge)
                    return;
            }
        });
    }
    ~OneShotHttpServer()
    {
        ::shutdown(_socket, SHUT_RDWR);
        _thread.join();
        ::close(_socket);
    }
    int port() const { return _port; }
    QByteArray request() { return _request; }

private:
    int _socket = -1;
    int _port = 0;
    QByteArray _request;
    std::thread _thread;
};

TEST(QKDAVManager, deletesWithTheCredentialAndReportsARefusal)
{
    for (const int status : { 204, 403 }) {
        OneShotHttpServer server(status);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/calendars/Work.ics").arg(server.port()));
        platform::Error error;
        const bool deleted = QKDAVManager::sharedManager().deleteFileAtURL(
            url, QStringLiteral("ann"), QStringLiteral("secret"), &error);
        EXPECT_EQ(deleted, status == 204);
        if (status != 204)
            EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("403")));
        const QByteArray request = server.request();
        EXPECT_TRUE(request.startsWith("DELETE /calendars/Work.ics HTTP/1.1")) << request.constData();
        EXPECT_TRUE(request.contains("Authorization: Basic " + QByteArray("ann:secret").toBase64()));
    }
}

TEST(QKDAVManager, refusesAddressesThatAreNotWebAddresses)
{
    for (const QString& address : { QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://host/x"),
             QStringLiteral("http:///nohost") }) {
        platform::Error error;
        EXPECT_FALSE(QKDAVManager::sharedManager().deleteFileAtURL(QUrl(address), {}, {}, &error));
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
}

} // namespace
