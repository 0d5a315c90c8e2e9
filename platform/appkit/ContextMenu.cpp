/*
 * Shows a menu through a replaceable function when one is set, and otherwise through the real menu
 * at the matching screen position.
 */
#include "platform/appkit/ContextMenu.h"

namespace platform {

namespace {

ContextMenuPresenter& presenter()
{
    static ContextMenuPresenter current;
    return current;
}

} // namespace

void popUpContextMenu(QMenu& menu, QWidget* view, const QPointF& point)
{
    // An empty menu reaches neither route, so a presenter is never called with one.
    if (menu.isEmpty())
        return;
    if (presenter()) {
        presenter()(menu, view, point);
        return;
    }
    const QPoint global = view ? view->mapToGlobal(point.toPoint()) : point.toPoint();
    menu.exec(global);
}

void setContextMenuPresenter(ContextMenuPresenter presenter_)
{
    presenter() = std::move(presenter_);
}

} // namespace platform
