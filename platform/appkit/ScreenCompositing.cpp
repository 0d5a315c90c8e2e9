/*
 * Answers whether translucent windows blend by asking three sources in order: the answer set by a
 * test, the name of the Qt platform, then the X server. Platforms other than xcb never reach the X
 * query. Apart from the test's answer nothing is kept between calls, so a compositing manager that
 * starts or quits changes the next answer.
 */
#include "platform/appkit/ScreenCompositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

std::optional<bool>& answerForTesting()
{
    static std::optional<bool> answer;
    return answer;
}

// The screen number of the display name ("host:display.screen"), 0 without one.
int x11ScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    // Searching from the last colon skips dots in the host name: "my.host:0.1" gives 1, ":0" gives
    // 0.
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

// An X11 compositing manager owns the selection _NET_WM_CM_S<screen>.
bool x11CompositingManagerRuns()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    // The 1 asks for the atom only if it exists; when it doesn't, the selection can have no owner.
    // xcb replies are the caller's to release with free().
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t selection = atom ? atom->atom : XCB_ATOM_NONE;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool ScreenCompositing::translucentWindowsBlend()
{
    if (answerForTesting())
        return *answerForTesting();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return x11CompositingManagerRuns();
}

void ScreenCompositing::setAnswerForTesting(std::optional<bool> answer)
{
    answerForTesting() = answer;
}

} // namespace platform
