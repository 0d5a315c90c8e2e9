/*
 * Makes Qt try X11 first and Wayland second in a Wayland session, unless QT_QPA_PLATFORM is
 * already set.
 */
#include "platform/appkit/PlacedWindows.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void requestPlaceableWindows()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

} // namespace platform
