// Desktop windows: Qt flags, and the EWMH hints of X11 that Qt has no flag for.
#include "platform/appkit/DesktopWindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <vector>

namespace platform {

namespace {

// The 0 lets the server create a name it does not know yet. Each call waits for the server's
// answer; a failed one gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

// Written on the unmapped window; Qt merges its own states into _NET_WM_STATE when it maps it.
void setX11DesktopHints(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // winId creates the native window if there is none yet, which gives the properties a window to
    // go on before it is shown.
    const auto id = xcb_window_t(window->winId());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, internAtom(connection, "_NET_WM_DESKTOP"),
        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    std::vector<xcb_atom_t> states;
    for (const char* name : { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
             "_NET_WM_STATE_SKIP_PAGER" })
        states.push_back(internAtom(connection, name));
    // Appending keeps states already in the property, whereas the desktop number above is a single
    // value and is replaced. The length counts 32-bit items, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, internAtom(connection, "_NET_WM_STATE"),
        XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    // xcb buffers requests; the flush sends them now.
    xcb_flush(connection);
}

} // namespace

void makeDesktopWindow(QWidget* window)
{
    // The flags come before the hints because changing them can recreate the native window, and
    // properties written on the earlier one would be lost. Translucency also has to be asked for
    // before the window exists, since X11 fixes a window's visual when it is created.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint
        | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_NoSystemBackground);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        setX11DesktopHints(window);
}

} // namespace platform
