// Chimewell: the alarm service. One copy per user; SIGTERM quits it as the
// application's own quit does, so that the quit time is recorded.
#include "Chimewell/Source/shell/LWCALServiceController.h"
#include "Chimewell/Source/shell/LWServiceAgendaFactory.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/WidgetProbe.h"
#include "platform/foundation/SingleInstanceLock.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int terminationPipe[2] = { -1, -1 };

void terminationRequested(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chimewell"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::UserDefaults::setApplicationDomain(LWChimewellBundleIdentifier);
    // The signal only writes a byte; the quit runs on the event loop.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationPipe) == 0) {
        auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(terminationPipe[0], &byte, 1);
            notifier->setEnabled(false);
            platform::Application::sharedApplication().terminate();
        });
        struct sigaction action {};
        action.sa_handler = terminationRequested;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
    }

    const std::unique_ptr<platform::FileLock> instance = platform::acquireSingleInstanceLock(QStringLiteral("Chimewell"));
    if (!instance)
        return 0;
    platform::startWidgetProbeIfAsked();

    lwInstallAlarmWindowFactory();
    LWCALServiceController controller(lwServiceAgendaFactory());
    platform::Application& app = platform::Application::sharedApplication();
    app.setDelegate(&controller);
    app.finishLaunching({});
    // A launch that could not connect the database has ended the service already.
    if (app.isTerminating())
        return 1;
    return QApplication::exec();
}
