#include "Organizer/Source/shell/controls/LWToolbar.h"

#include <QToolBar>

void LWToolbar::setVisible(bool visible)
{
    qToolBar()->setVisible(visible);
    // The bar and every item view draw again, not only the parts Qt thinks changed.
    qToolBar()->update();
    for (QWidget* view : qToolBar()->findChildren<QWidget*>())
        view->update();
}

bool LWToolbar::isVisible() const
{
    return !qToolBar()->isHidden();
}
