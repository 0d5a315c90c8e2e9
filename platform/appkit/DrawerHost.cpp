/*
 * Keeps a list of views and their widths and shows at most one; opening, closing and resizing the
 * open one go through show(), which sets the visibility, the host's width and the handler's news
 * together.
 */
#include "platform/appkit/DrawerHost.h"

#include <cmath>

namespace platform {

DrawerHost::DrawerHost(QWidget* parent)
    : QWidget(parent)
{
    setVisible(false);
}

int DrawerHost::addDrawer(QWidget* view, double width)
{
    view->setParent(this);
    view->hide();
    // Drawers are appended and never removed, so an index stays good for the host's life.
    _drawers.push_back({ view, std::max(0.0, width) });
    return int(_drawers.size()) - 1;
}

QWidget* DrawerHost::drawer(int index) const
{
    return index >= 0 && index < drawerCount() ? _drawers[size_t(index)].view : nullptr;
}

// The index must be -1 or an existing drawer; callers check it. A width of 250.5 becomes 251
// pixels.
void DrawerHost::show(int index)
{
    for (int i = 0; i < drawerCount(); ++i)
        _drawers[size_t(i)].view->setVisible(i == index);
    _open = index;
    if (index >= 0) {
        const int width = int(std::lround(_drawers[size_t(index)].width));
        setFixedWidth(width);
        _drawers[size_t(index)].view->setGeometry(0, 0, width, height());
    }
    setVisible(index >= 0);
    // Told last, so the handler finds the new state in place.
    if (_changed)
        _changed(_open);
}

void DrawerHost::openDrawer(int index)
{
    if (drawer(index) && index != _open)
        show(index);
}

void DrawerHost::closeDrawer()
{
    if (_open >= 0)
        show(-1);
}

void DrawerHost::toggleDrawer(int index)
{
    index == _open ? closeDrawer() : openDrawer(index);
}

double DrawerHost::drawerWidth(int index) const
{
    return drawer(index) ? _drawers[size_t(index)].width : 0;
}

void DrawerHost::setDrawerWidth(int index, double width)
{
    if (!drawer(index))
        return;
    _drawers[size_t(index)].width = std::max(0.0, width);
    // Shown again to apply the width, which also calls the handler with an unchanged index.
    if (index == _open)
        show(index);
}

} // namespace platform
