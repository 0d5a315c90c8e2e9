// One running process per user for an application: the first launch serves a
// local socket in the user's private runtime folder, and a later launch hands
// it the paths it was given and exits. Only absolute paths and addresses of
// the schemes the application names travel, bounded in number and length,
// and only from a peer of the same user.
#pragma once

#include "platform/foundation/Error.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

class LaunchChannel : public QObject {
public:
    static constexpr qsizetype maximumPathCount = 256;
    static constexpr qsizetype maximumPathLength = 4096; // in UTF-8 bytes
    static constexpr qint64 maximumMessageSize = maximumPathCount * (maximumPathLength + 1);

    explicit LaunchChannel(const QString& applicationName, QObject* parent = nullptr);
    // Addresses of these schemes ("webcal") are taken besides paths.
    void setAddressSchemes(const QStringList& schemes) { _addressSchemes = schemes; }
    ~LaunchChannel() override;

    // The socket of the application: "<name>.launch" in the private temporary folder.
    static QString socketPath(const QString& applicationName, Error* error = nullptr);

    // Hands the paths to the process that serves the application and waits
    // for it to take them; false when no process serves it.
    static bool sendPaths(const QString& applicationName, const QStringList& paths, Error* error = nullptr);

    // Starts serving; a socket left behind by a process that ended is
    // replaced. False when another process serves already or the socket
    // cannot be made.
    bool listen(Error* error = nullptr);
    bool isListening() const;

    // Called with the paths of every message that was accepted.
    void setPathsHandler(std::function<void(const QStringList&)> handler) { _handler = std::move(handler); }

    // The paths of one message, or nothing when it breaks a bound or holds
    // anything but absolute paths and addresses of the schemes.
    static std::optional<QStringList> decodeMessage(const QByteArray& body, const QStringList& addressSchemes = {});
    // "scheme:…" with one of the schemes, in any letter case.
    static bool isAddressOfScheme(const QString& text, const QStringList& addressSchemes);
    static QByteArray encodeMessage(const QStringList& paths);

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QString _applicationName;
    QStringList _addressSchemes;
    QLocalServer* _server = nullptr;
    std::function<void(const QStringList&)> _handler;
};

} // namespace platform
