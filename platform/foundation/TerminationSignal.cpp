// SIGTERM through a pipe that the event loop watches.
#include "platform/foundation/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int signalPipe[2] = { -1, -1 };

std::function<void()>& terminationHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Runs in signal context, where few functions may be called; write() is one of them. A failed
// write on a full pipe loses nothing, as unread bytes already wake the event loop.
void writeSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void setTerminationSignalHandler(std::function<void()> handler)
{
    terminationHandler() = std::move(handler);
    // The notifier looks the handler up at each signal, so replacing it needs no new pipe.
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Empties the pipe, so several signals close together may lead to one call. The loop ends
        // because the read end does not block.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
        if (terminationHandler())
            terminationHandler()();
    });
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace platform
