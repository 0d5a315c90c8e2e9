// Menus popped up at a point of a view.
#pragma once

#include <QMenu>
#include <QPointF>
#include <QWidget>

#include <functional>

namespace platform {

// Shows the menu at the point (view coordinates) and returns when it closes;
// a chosen item's action has been triggered by then.
void popUpContextMenu(QMenu& menu, QWidget* view, const QPointF& point);

// Replaces how menus are shown (tests choose an item instead); an empty
// function restores the real menus.
using ContextMenuPresenter = std::function<void(QMenu& menu, QWidget* view, const QPointF& point)>;
void setContextMenuPresenter(ContextMenuPresenter presenter);

} // namespace platform
