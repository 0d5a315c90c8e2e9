#include "Organizer/Source/shell/controls/LWScrollView.h"

#include <QMouseEvent>

void LWScrollView::mousePressEvent(QMouseEvent* event)
{
    // The window takes the focus, so the field being edited lets go.
    window()->setFocus(Qt::MouseFocusReason);
    event->accept();
}
