/*
 * Passes launch arguments between two processes of one application over a local socket. The
 * serving side calls listen(); accept() then checks the user of each peer, and readFrom() collects
 * one message, decodes it, answers with a single byte and calls the handler. The other side calls
 * sendPaths(), which blocks until that byte arrives or a wait times out. Both sides find the
 * socket through socketPath(), so they must use the same application name. Handler and address
 * schemes should be set before messages come in, since without a handler a message is acknowledged
 * and then dropped.
 */
#include "platform/workspace/LaunchChannel.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StandardFolders.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int connectTimeoutMs = 1000;
constexpr int replyTimeoutMs = 5000;
constexpr char acknowledgement = 'A';

bool peerIsThisUser(const QLocalSocket* socket)
{
    // The kernel itself records the peer's uid for the connection, so the peer cannot state
    // another one in its message. If the query fails, the peer counts as another user.
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

LaunchChannel::LaunchChannel(const QString& applicationName, QObject* parent)
    : QObject(parent)
    , _applicationName(applicationName)
{
}

LaunchChannel::~LaunchChannel() = default;

QString LaunchChannel::socketPath(const QString& applicationName, Error* error)
{
    const QString folder = temporaryFolder(error);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(applicationName + QStringLiteral(".launch"));
}

// Frames the paths as a 4-byte big-endian length, which does not count itself, followed by each
// path with a closing NUL. The single path "/a" gives a length of 3 and the bytes '/', 'a', NUL.
// No limit is checked here; the receiver applies them in decodeMessage().
QByteArray LaunchChannel::encodeMessage(const QStringList& paths)
{
    QByteArray body;
    for (const QString& path : paths) {
        body += path.toUtf8();
        body += '\0';
    }
    QByteArray message(4, '\0');
    qToBigEndian(quint32(body.size()), message.data());
    return message + body;
}

bool LaunchChannel::isAddressOfScheme(const QString& text, const QStringList& addressSchemes)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon > 0 && addressSchemes.contains(text.left(colon), Qt::CaseInsensitive);
}

std::optional<QStringList> LaunchChannel::decodeMessage(const QByteArray& body, const QStringList& addressSchemes)
{
    // An empty body is valid and gives an empty list, as from a launch without arguments. The
    // closing NUL is required so that the indexOf() below finds an end for each path.
    if (body.size() > maximumMessageSize || (!body.isEmpty() && !body.endsWith('\0')))
        return std::nullopt;
    QStringList paths;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        const QByteArray bytes = body.mid(start, end - start);
        start = end + 1;
        // The count is tested before appending, so 256 paths pass and the 257th refuses the whole
        // message.
        if (bytes.isEmpty() || bytes.size() > maximumPathLength || paths.size() == maximumPathCount)
            return std::nullopt;
        const QString path = QString::fromUtf8(bytes);
        // Malformed UTF-8 decodes to replacement characters, which encode to other bytes; the
        // round trip catches this, so a path is not silently changed into another one.
        if (path.toUtf8() != bytes)
            return std::nullopt;
        if (isAddressOfScheme(path, addressSchemes)) {
            if (path.contains(QChar(0)) || path.contains(QLatin1Char('\n')))
                return std::nullopt;
            paths.append(path);
            continue;
        }
        // Not QDir::isAbsolutePath, which takes ":name" for a resource.
        if (!path.startsWith(QLatin1Char('/')))
            return std::nullopt;
        // Resolves "." and ".." by text alone, so "/a/../b" arrives as "/b".
        paths.append(QDir::cleanPath(path));
    }
    return paths;
}

bool LaunchChannel::sendPaths(const QString& applicationName, const QStringList& paths, Error* error)
{
    const QString path = socketPath(applicationName, error);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    // No Error is set here: a false answer without one is the ordinary sign that nobody serves and
    // the caller is the first process.
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    const QByteArray message = encodeMessage(paths);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(replyTimeoutMs))
            return false;
    }
    // The server answers once it has taken the paths.
    while (socket.bytesAvailable() < 1) {
        // The timeout covers one wait, not the whole exchange, and a server that refuses the
        // message closes the connection, which ends the wait too.
        if (!socket.waitForReadyRead(replyTimeoutMs))
            return false;
    }
    return socket.read(1) == QByteArray(1, acknowledgement);
}

bool LaunchChannel::listen(Error* error)
{
    if (isListening())
        return true;
    const QString path = socketPath(_applicationName, error);
    if (path.isEmpty())
        return false;
    {
        // The probe has to come before removeServer(), which would otherwise take the socket file
        // away from a process that is still serving.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(connectTimeoutMs)) {
            setError(error,
                posixError(EADDRINUSE, QStringLiteral("Another process serves %2."), _applicationName));
            return false;
        }
    }
    QLocalServer::removeServer(path); // left by a process that ended
    _server = new QLocalServer(this);
    // Must be set before listen(), because the access rights are applied when the socket is
    // created.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(path)) {
        setError(
            error, posixError(EADDRINUSE, QStringLiteral("The launch socket %2 cannot be served: %1"), path));
        // Cleared again so that a later listen() can start afresh.
        delete _server;
        _server = nullptr;
        return false;
    }
    connect(_server, &QLocalServer::newConnection, this, &LaunchChannel::accept);
    return true;
}

bool LaunchChannel::isListening() const
{
    return _server && _server->isListening();
}

void LaunchChannel::accept()
{
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            logWarning(QStringLiteral("A launch request from another user was refused."));
            socket->abort();
            continue;
        }
        // A peer that says nothing is not waited for.
        QTimer::singleShot(replyTimeoutMs, socket, [socket] { socket->abort(); });
        // With the socket as its context, the timer above is dropped if the socket is deleted
        // first.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes may have arrived before readyRead was connected, and no further signal need come
        // for them, so they are read at once.
        readFrom(socket);
    }
}

void LaunchChannel::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    // The header is only peeked, so it stays in the buffer and readFrom() can start over on each
    // readyRead until the whole message is there.
    const QByteArray header = socket->peek(4);
    const quint32 size = qFromBigEndian<quint32>(header.constData());
    // Checked before waiting for the body, so that an oversized message is refused by its header
    // alone.
    if (size > maximumMessageSize) {
        logWarning(QStringLiteral("A launch request over the size limit was refused."));
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + qint64(size))
        return;
    socket->read(4);
    const std::optional<QStringList> paths = decodeMessage(socket->read(size), _addressSchemes);
    if (!paths) {
        logWarning(QStringLiteral("A launch request that was not a list of paths was refused."));
        socket->abort();
        return;
    }
    // The answer goes out before the handler runs, so a slow handler does not keep the sender
    // waiting.
    socket->write(QByteArray(1, acknowledgement));
    socket->flush();
    // One connection carries one message; anything sent after it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (_handler)
        _handler(*paths);
}

} // namespace platform
