// A phone or modem on a pseudo-terminal that plays scripted AT exchanges: each
// command it receives (up to CR, or up to control-Z for a message's PDU) is
// recorded and answered by the first rule whose prefix it starts with; any
// other command gets "OK". It runs on the event loop, so it answers while the
// code under test waits.
#pragma once

#include "platform/devices/PseudoTerminal.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <functional>
#include <memory>

class FakePhone : public QObject {
    Q_OBJECT
public:
    FakePhone();
    ~FakePhone() override;

    const QString& devicePath() const { return _terminal.devicePath(); }
    // Answers commands starting with the prefix with the reply (raw bytes; empty: silence).
    void reply(const QByteArray& prefix, const QByteArray& answer);
    // Runs the action for commands starting with the prefix instead of answering.
    void onCommand(const QByteArray& prefix, std::function<void(const QByteArray& command)> action);
    // Whether received commands are echoed back first, as phones do by default.
    void setEcho(bool echo) { _echo = echo; }
    // Sends unsolicited bytes (a ring, a report).
    void send(const QByteArray& bytes);
    // Everything received, one command each, with its CR or control-Z.
    const QList<QByteArray>& commands() const { return _commands; }
    void clearCommands() { _commands.clear(); }
    void hangUp();

private:
    void readable();
    void handle(const QByteArray& command);

    platform::PseudoTerminal _terminal;
    std::unique_ptr<QSocketNotifier> _notifier;
    QByteArray _pending;
    struct Rule {
        QByteArray prefix;
        std::function<void(const QByteArray&)> action;
    };
    QList<Rule> _rules;
    QList<QByteArray> _commands;
    bool _echo = false;
};
