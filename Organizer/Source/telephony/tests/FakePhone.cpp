/*
 * The notifier calls readable() when the code under test has written to the terminal. readable()
 * cuts the collected bytes into commands and hands each to handle(), which records it, echoes it
 * if asked and looks for a rule. Both reply() and onCommand() add to the one rule list, so the way
 * they are ordered decides who answers.
 */
#include "FakePhone.h"

#include <unistd.h>

FakePhone::FakePhone()
    : _notifier(std::make_unique<QSocketNotifier>(_terminal.deviceSideDescriptor(), QSocketNotifier::Read))
{
    connect(_notifier.get(), &QSocketNotifier::activated, this, &FakePhone::readable);
}

FakePhone::~FakePhone() = default;

void FakePhone::reply(const QByteArray& prefix, const QByteArray& answer)
{
    onCommand(prefix, [this, answer](const QByteArray&) {
        if (!answer.isEmpty())
            send(answer);
    });
}

void FakePhone::onCommand(const QByteArray& prefix, std::function<void(const QByteArray&)> action)
{
    // The newest rule comes first and wins, so a test can change the answer for a prefix by
    // calling reply() again.
    _rules.prepend({ prefix, std::move(action) });
}

void FakePhone::send(const QByteArray& bytes)
{
    _terminal.write(bytes);
}

void FakePhone::hangUp()
{
    _notifier.reset();
    _terminal.hangUp();
}

void FakePhone::readable()
{
    char buffer[4096];
    const ssize_t n = ::read(_terminal.deviceSideDescriptor(), buffer, sizeof buffer);
    if (n <= 0)
        return;
    // One read may end inside a command or hold several, so the unfinished rest stays in _pending.
    _pending.append(buffer, n);
    for (;;) {
        const qsizetype end = [&] {
            for (qsizetype i = 0; i < _pending.size(); ++i) {
                if (_pending[i] == '\r' || _pending[i] == '\x1A')
                    return i;
            }
            return qsizetype(-1);
        }();
        if (end < 0)
            break;
        const QByteArray command = _pending.left(end + 1);
        _pending.remove(0, end + 1);
        handle(command);
    }
}

void FakePhone::handle(const QByteArray& command)
{
    _commands.append(command);
    if (_echo)
        send(command + "\n");
    const QList<Rule> rules = _rules; // an action may add rules
    for (const Rule& rule : rules) {
        if (command.startsWith(rule.prefix)) {
            rule.action(command);
            return;
        }
    }
    send("\r\nOK\r\n");
}
