// Chimewell: the alarm service. One copy per user; SIGTERM quits it as the
// application's own quit does, so that the quit time is recorded.
#include "Chimewell/Source/shell/LWCALServiceController.h"
#include "Chimewell/Source/shell/LWServiceAgendaFactory.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/WidgetProbe.h"
#include "platform/foundation/SingleInstanceLock.h"
#include "platform/foundation/TerminationSignal.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chimewell"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::UserDefaults::setApplicationDomain(LWChimewellBundleIdentifier);
    // SIGTERM quits on the event loop, as Quit does.
    platform::setTerminationSignalHandler([] { platform::Application::sharedApplication().terminate(); });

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
