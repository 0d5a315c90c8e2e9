// Checks, step by step, why a server cannot be reached: name lookup, TCP
// connection and, for https, the TLS handshake with certificate checks.
#pragma once

#include <QString>
#include <QUrl>

namespace platform {

class NetworkDiagnostics {
public:
    // One line per step, the first failing one last; blocks for a few seconds at most.
    static QString reportForURL(const QUrl& url, int timeoutMilliseconds = 5000);
};

} // namespace platform
