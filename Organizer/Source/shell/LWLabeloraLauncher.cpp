// Locating and starting Labelora with a work order.
#include "Organizer/Source/shell/LWLabeloraLauncher.h"

#include "Organizer/Source/shell/LWWorkOrder.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QStandardPaths>
#include <QUrl>

// Finds Labelora, writes a work order to a file and hands its path over. launchWithWorkOrder runs
// the sequence: applicationURLForQUOMJV locates the program and shows the notice, LWWorkOrder
// writes, and openWithLabelora starts the program. A step that fails tells the user in an alert
// and ends the sequence. A Location has one of its two strings filled, and openWithLabelora picks
// the way of launching by which one it is.
const QString AskedAboutQUOMJV = QStringLiteral("AskedAboutQUOMJV");

namespace {

const QString labeloraProductPage = QStringLiteral("https://www.varimel.com/labelora/");
const QString labeloraDesktopEntry = QStringLiteral("labelora.desktop");

QString workOrderText(const QString& key)
{
    return platform::localizedString(key, {});
}

// Names this program in the alerts; a bundle without CFBundleName falls back to "Daymora".
QString daymoraName()
{
    const QString name = platform::Bundle::mainBundle()
                             .objectForInfoDictionaryKey(QStringLiteral("CFBundleName"))
                             .toString();
    return name.isEmpty() ? QStringLiteral("Daymora") : name;
}

void tellLabeloraIsMissing()
{
    platform::Alert alert;
    alert.setMessageText(workOrderText(QStringLiteral("Couldn\u2019t find Labelora")));
    alert.setInformativeText(platform::fillPlaceholders(
        workOrderText(QStringLiteral("The action you selected requires Labelora in order to function, but %@ "
                                     "couldn\u2019t find Labelora on your computer. You can find out more "
                                     "information about Labelora on the Varimel Web site.")),
        { daymoraName() }));
    // The order of the buttons matters: the first one added is the one that answers
    // AlertFirstButtonReturn and opens the page.
    alert.addButtonWithTitle(workOrderText(QStringLiteral("Go to Web Site")));
    alert.addButtonWithTitle(workOrderText(QStringLiteral("Cancel")));
    if (alert.runModal() == platform::AlertFirstButtonReturn)
        platform::DesktopLauncher::sharedLauncher().openURL(QUrl(labeloraProductPage));
}

// A null error carries no reason, so it gets the wording with a single placeholder, for the path
// alone.
void tellWriteFailed(const QString& path, const platform::Error& error)
{
    platform::Alert alert;
    alert.setMessageText(workOrderText(QStringLiteral("Error")));
    if (error.isNull())
        alert.setInformativeText(platform::fillPlaceholders(
            workOrderText(QStringLiteral("Failed to save %@ for unknown reasons. Work order cancelled.")),
            { path }));
    else
        alert.setInformativeText(platform::fillPlaceholders(
            workOrderText(QStringLiteral("Failed to save %@ because the following error occurred: %@")),
            { path, error.localizedDescription() }));
    alert.runModal();
}

} // namespace

// The sibling program wins over an installed desktop entry. This method shows nothing, so the
// caller has to deal with nullopt.
std::optional<LWLabeloraLauncher::Location> LWLabeloraLauncher::locateLabelora()
{
    const QString sibling = platform::DesktopLauncher::siblingExecutable(QStringLiteral("Labelora"));
    if (!sibling.isEmpty())
        return Location { sibling, {} };
    if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, labeloraDesktopEntry).isEmpty())
        return Location { {}, labeloraDesktopEntry };
    return std::nullopt;
}

// The notice has only an OK button, so it informs but cannot cancel. A missing Labelora returns
// before it, so the notice is kept for a launch that can go on.
std::optional<LWLabeloraLauncher::Location> LWLabeloraLauncher::applicationURLForQUOMJV()
{
    // 1.-2. Labelora missing: the user is told where to get it.
    const std::optional<Location> location = locateLabelora();
    if (!location) {
        tellLabeloraIsMissing();
        return std::nullopt;
    }
    // 3. The one-time notice.
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(AskedAboutQUOMJV)) {
        platform::Alert notice;
        notice.setAlertStyle(platform::AlertStyle::Informational);
        notice.setMessageText(platform::fillPlaceholders(
            workOrderText(QStringLiteral("%@ will now launch Labelora.")), { daymoraName() }));
        notice.setInformativeText(
            workOrderText(QStringLiteral("All printing is handled by the Labelora application.")));
        notice.addButtonWithTitle(workOrderText(QStringLiteral("OK")));
        notice.setShowsSuppressionButton(true);
        notice.setSuppressionButtonTitle(workOrderText(QStringLiteral("Don\u2019t show this warning again")));
        notice.runModal();
        // The key is written only when the box was ticked; otherwise the notice comes back at the
        // next launch.
        if (notice.suppressionButtonState())
            defaults.setBool(true, AskedAboutQUOMJV);
    }
    return location;
}

bool LWLabeloraLauncher::openWithLabelora(const Location& location, const QString& path)
{
    platform::DesktopLauncher& launcher = platform::DesktopLauncher::sharedLauncher();
    platform::Error error;
    // The sibling's path only decides the branch: launchApplication is given the program's name,
    // not that path.
    const bool opened = location.executable.isEmpty()
        ? launcher.launchDesktopEntry(location.desktopEntry, { path }, &error)
        : launcher.launchApplication(QStringLiteral("Labelora"), { path }, &error);
    if (!opened) {
        platform::logWarning(
            QStringLiteral("Warning: Labelora did not open the work order: ") + error.localizedDescription());
        // The user is told why nothing happens.
        platform::Alert alert;
        alert.setMessageText(workOrderText(QStringLiteral("Labelora couldn\u2019t be opened")));
        alert.setInformativeText(error.localizedDescription());
        alert.runModal();
    }
    return opened;
}

// Labelora is located before the order is written, so no file is left behind without it. A start
// that fails still answers true, since openWithLabelora has already told the user.
bool LWLabeloraLauncher::launchWithWorkOrder(const QVariantMap& order)
{
    const std::optional<Location> location = applicationURLForQUOMJV();
    if (!location)
        return false;
    platform::Error error;
    const QString path = LWWorkOrder::workOrderPath(&error);
    // An empty path means that no place for the file was found, so writing is not tried and error
    // keeps the reason from workOrderPath.
    if (path.isEmpty() || !LWWorkOrder::writeToPath(order, path, &error)) {
        // Without a path the alert names the bare file name, so its placeholder is not left empty.
        tellWriteFailed(path.isEmpty() ? LWWorkOrderFileName : path, error);
        return false;
    }
    openWithLabelora(*location, path);
    return true;
}
