/*
 * Turns a tag into a program name, the name into a desktop entry, and starts that entry, with a
 * modal alert when this fails. applicationNameForTag is the one place that knows the tags; the
 * other two methods build on it.
 */
#include "labelora/shell/RBCompanionLauncher.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

QString RBCompanionLauncher::applicationNameForTag(qint64 tag)
{
    if (tag == 0)
        return QStringLiteral("Daymora");
    if (tag == 1)
        return QStringLiteral("Quillane");
    return {};
}

QString RBCompanionLauncher::desktopFileIdForTag(qint64 tag)
{
    const QString name = applicationNameForTag(tag);
    // "Quillane" becomes "quillane.desktop". An unknown tag stays empty instead of giving a bare
    // ".desktop".
    return name.isEmpty() ? QString() : name.toLower() + QStringLiteral(".desktop");
}

bool RBCompanionLauncher::launchQUOMApplication(qint64 tag)
{
    const QString name = applicationNameForTag(tag);
    platform::Error error;
    // The name is tested first, so the launcher is not called for an unknown tag.
    if (!name.isEmpty() && platform::DesktopLauncher::sharedLauncher().launchDesktopEntry(desktopFileIdForTag(tag), {}, &error))
        return true;
    const QString table = QStringLiteral("Miscellaneous");
    platform::Alert alert;
    // The name goes in after the lookup, because the string table is searched by the text that
    // still holds "%@".
    alert.setMessageText(platform::localizedString(QStringLiteral("Unable to launch %@."), table)
                             .replace(QLatin1String("%@"), name));
    alert.setInformativeText(
        platform::localizedString(QStringLiteral("%@ is part of the Daymora suite. If you own it, make sure that it "
                                                 "is correctly installed: install the suite's package again, or "
                                                 "copy its desktop entry into your applications folder. Otherwise "
                                                 "you can buy it from our web site."),
            table)
            .replace(QLatin1String("%@"), name));
    alert.addButtonWithTitle(platform::localizedString(QStringLiteral("OK"), table));
    alert.runModal();
    return false;
}
