// A web server on 127.0.0.1 for one exchange: it challenges a request
// without a credential, answers the one with a credential with a given
// status, and keeps the last request.
#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

// Serves a test client from a background thread that the constructor starts once the socket is
// listening, so port() can be used immediately. The thread takes at most two connections, one
// request each: one without an Authorization header gets a 401 and the next connection is awaited,
// while one with it gets the given status and ends the thread. Each request is stored before its
// answer is sent. The destructor stops a thread that still waits, then joins it.
class ChallengingHttpServer {
public:
    explicit ChallengingHttpServer(int status)
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one; getsockname below reads back which.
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
                // Accepting fails once the destructor shuts the socket down, and that ends the
                // thread when a client never came.
                if (client < 0)
                    return;
                QByteArray request;
                char buffer[4096];
                // A request may arrive in pieces, so reading goes on until the blank line that
                // ends the headers, or until the client closes.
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
    ~ChallengingHttpServer()
    {
        ::shutdown(_socket, SHUT_RDWR);
        // The socket is closed only after the join, because the thread may still be using it.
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
