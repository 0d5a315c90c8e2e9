/*
 * Builds a readable report by testing name lookup, TCP connection and, for https, the TLS
 * handshake in that order. The first failing step ends the report, so its last line names the
 * obstacle.
 */
#include "platform/net/NetworkDiagnostics.h"

#include <QHostInfo>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>

namespace platform {

// Blocks the calling thread. The timeout applies to each connection separately, so an https check
// may wait for it twice, and the name lookup is not limited by it.
QString NetworkDiagnostics::reportForURL(const QUrl& url, int timeoutMilliseconds)
{
    QStringList lines;
    const QString host = url.host();
    if (host.isEmpty())
        return QStringLiteral("The address names no server.");
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        lines.append(QStringLiteral("Looking up “%1” failed: %2").arg(host, info.errorString()));
        return lines.join(QLatin1Char('\n'));
    }
    lines.append(QStringLiteral("Looking up “%1” worked: %2").arg(host, info.addresses().first().toString()));
    const bool secure = url.scheme() == QLatin1String("https");
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    QTcpSocket socket;
    // Only the first address found is tried, the same one the report has just named.
    socket.connectToHost(info.addresses().first(), port);
    if (!socket.waitForConnected(timeoutMilliseconds)) {
        lines.append(QStringLiteral("Connecting to port %1 failed: %2").arg(port).arg(socket.errorString()));
        return lines.join(QLatin1Char('\n'));
    }
    lines.append(QStringLiteral("Connecting to port %1 worked.").arg(port));
    socket.abort();
    if (!secure)
        return lines.join(QLatin1Char('\n'));
    QSslSocket tls;
    // Connects by host name rather than by address, because the certificate is checked against
    // that name.
    tls.connectToHostEncrypted(host, port);
    if (!tls.waitForEncrypted(timeoutMilliseconds)) {
        QStringList problems;
        // Certificate problems are listed in full. When there are none, as after a timeout, the
        // socket's general error text is used instead.
        for (const QSslError& error : tls.sslHandshakeErrors())
            problems.append(error.errorString());
        lines.append(QStringLiteral("The secure connection failed: %1")
                         .arg(problems.isEmpty() ? tls.errorString() : problems.join(QStringLiteral("; "))));
        return lines.join(QLatin1Char('\n'));
    }
    lines.append(QStringLiteral("The secure connection worked."));
    tls.abort();
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform
