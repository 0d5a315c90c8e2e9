/*
 * Runs a small HTTP server whose answers come from a test's handler. The Worker lives in a thread
 * of its own, gathers the bytes of each connection until a request is whole, records it, calls the
 * handler, writes the returned bytes and closes the connection. The constructor returns once the
 * Worker listens, so the port is known by then, and the destructor deletes the Worker in its own
 * thread before stopping that thread. The handler runs in the server's thread, so data it shares
 * with the test needs its own protection. The list of requests is guarded by the mutex.
 */
#include "platform/net/testing/FakeHttpServer.h"

#include <QHostAddress>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testing_support {

// The first header of that name wins, whatever its case; a missing header and an empty one both
// give an empty value.
QByteArray FakeHttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray fakeHttpAnswer(
    int status, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    for (const auto& [name, value] : headers)
        answer += name + ": " + value + "\r\n";
    // Connection: close matches the Worker, which ends the connection after one answer.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

class FakeHttpServer::Worker : public QTcpServer {
public:
    explicit Worker(FakeHttpServer* owner)
        : _owner(owner)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Without a certificate the base class makes the plain socket and queues it for the
        // newConnection handler. A TLS socket never enters that queue, so its signals are
        // connected below.
        if (_owner->_certificate.isEmpty()) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(QSslCertificate(_owner->_certificate));
        socket->setPrivateKey(QSslKey(_owner->_key, QSsl::Rsa));
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A failed handshake, for instance when the client rejects the certificate, drops the
        // connection.
        connect(socket, &QSslSocket::errorOccurred, socket, [socket] { socket->abort(); });
        socket->startServerEncryption();
    }

private:
    void read(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so the bytes seen so far stay on the socket as a
        // property and are parsed afresh on each call until the request is whole.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        FakeHttpRequest request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (const qsizetype colon = line.indexOf(':'); colon > 0)
                request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
        }
        // A missing Content-Length converts to 0, so such a request is complete at the blank line.
        const qsizetype length = request.header("Content-Length").toLongLong();
        // The 4 is the blank line's CRLF pair: with the headers ending at 80 and a length of 15,
        // 99 bytes are needed.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        socket->setProperty("buffer", QByteArray());
        QByteArray answer;
        {
            // The lock is released before the handler runs, so the handler may call requests()
            // without a deadlock.
            const QMutexLocker lock(&_owner->_mutex);
            _owner->_requests.append(request);
        }
        answer = _owner->_handler(request);
        socket->write(answer);
        socket->flush();
        // Closes after the pending bytes are written; an empty answer means the client sees the
        // connection end without a reply.
        socket->disconnectFromHost();
    }

    FakeHttpServer* _owner;
};

FakeHttpServer::FakeHttpServer(Handler handler)
    : FakeHttpServer(std::move(handler), {}, {})
{
}

FakeHttpServer::FakeHttpServer(Handler handler, const QByteArray& certificatePem, const QByteArray& keyPem)
    : _thread(std::make_unique<QThread>())
    , _handler(std::move(handler))
    , _certificate(certificatePem)
    , _key(keyPem)
{
    QSemaphore ready;
    _worker = new Worker(this);
    _worker->moveToThread(_thread.get());
    _thread->start();
    // Listening has to start in the Worker's thread, where its socket events are handled. Port 0
    // lets the system choose a free one.
    QMetaObject::invokeMethod(
        _worker,
        [this, &ready] {
            _worker->listen(QHostAddress::LocalHost, 0);
            _port = _worker->serverPort();
            ready.release();
        },
        Qt::QueuedConnection);
    // Waits until _port is set; it also keeps ready, captured by reference, alive while the other
    // thread uses it.
    ready.acquire();
}

FakeHttpServer::~FakeHttpServer()
{
    // Blocks until the Worker and its sockets are gone, so the thread must still be running here,
    // and the destructor must not run in that thread, where it would wait for itself.
    QMetaObject::invokeMethod(
        _worker, [this] { delete _worker; }, Qt::BlockingQueuedConnection);
    _thread->quit();
    _thread->wait();
}

QString FakeHttpServer::url(const QString& path) const
{
    // The path is appended as it is, so it must begin with a slash.
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(_certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(_port)
        .arg(path);
}

QList<FakeHttpRequest> FakeHttpServer::requests() const
{
    const QMutexLocker lock(&_mutex);
    return _requests;
}

} // namespace testing_support
