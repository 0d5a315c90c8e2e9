// A scripted HTTP server on 127.0.0.1 for tests: it listens on a free port in
// a thread of its own and answers each request with what the handler gives,
// raw bytes, so that tests can send broken answers too; over TLS when given a
// certificate.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace testing_support {

struct FakeHttpRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
};

// A whole answer: status line, headers (Content-Length added) and body.
QByteArray fakeHttpAnswer(
    int status, const QList<QPair<QByteArray, QByteArray>>& headers = {}, const QByteArray& body = {});

class FakeHttpServer {
public:
    using Handler = std::function<QByteArray(const FakeHttpRequest&)>;
    explicit FakeHttpServer(Handler handler);
    // Speaks TLS with the certificate and key (PEM) when they are given.
    FakeHttpServer(Handler handler, const QByteArray& certificatePem, const QByteArray& keyPem);
    ~FakeHttpServer();

    quint16 port() const { return _port; }
    QString url(const QString& path) const;
    QList<FakeHttpRequest> requests() const;

private:
    class Worker;
    std::unique_ptr<QThread> _thread;
    Worker* _worker = nullptr;
    quint16 _port = 0;
    mutable QMutex _mutex;
    QList<FakeHttpRequest> _requests;
    Handler _handler;
    QByteArray _certificate;
    QByteArray _key;
};

} // namespace testing_support
