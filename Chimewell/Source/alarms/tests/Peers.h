// Real peers of the alarm service for its tests: a session bus (for the secret
// store) and a stand-in system bus (for logind), both private to the test
// binary, started before any test talks to a bus; an SMTP server; the keyring.
#pragma once

#include "platform/ipc/PrivateSessionBus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

class PeerBuses : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<platform::PrivateSessionBus> _session;
    QProcess _system;
};

// The SMTP server of smtp-peer.py; messages arrive as JSON objects.
class SmtpPeer {
public:
    // "none", or "starttls" with a certificate made for 127.0.0.1 (trusted through SSL_CERT_FILE).
    explicit SmtpPeer(const QString& mode);
    ~SmtpPeer();
    int port() const { return _port; }
    // Waits until that many messages arrived (or a minute passed).
    QList<QJsonObject> messages(int count);

private:
    QTemporaryDir _folder;
    QProcess _server;
    int _port = 0;
    QList<QJsonObject> _messages;
};

// gnome-keyring's secret service on the test's session bus, started by the bus.
class KeyringPeer {
public:
    KeyringPeer();
    ~KeyringPeer();
    bool isRunning() const { return _running; }

private:
    bool _running = false;
};
