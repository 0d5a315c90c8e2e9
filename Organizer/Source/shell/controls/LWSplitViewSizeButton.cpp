// A handle that drags a split view's divider.
#include "Organizer/Source/shell/controls/LWSplitViewSizeButton.h"

#include "platform/appkit/SplitView.h"

#include <QMouseEvent>
#include <QPainter>

LWSplitViewSizeButton::LWSplitViewSizeButton(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(15, 22);
    setCursor(Qt::SplitHCursor);
}

// The split view is not owned, so detach it with null before it goes away while the handle lives
// on.
void LWSplitViewSizeButton::setSplitView(platform::SplitView* splitView, int dividerIndex)
{
    _splitView = splitView;
    _dividerIndex = dividerIndex;
}

void LWSplitViewSizeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    for (int x = 5; x <= 9; x += 2)
        painter.drawLine(x, 6, x, height() - 6);
}

// Remembers how far from the divider the press fell, so that the divider does not jump to the
// pointer. Pressing at 110 with the divider at 100 stores 10; moving to 130 then asks for 120.
void LWSplitViewSizeButton::mousePressEvent(QMouseEvent* event)
{
    if (!_splitView)
        return;
    const QPointF inSplit = _splitView->mapFromGlobal(event->globalPosition());
    _grabOffset = inSplit.x() - _splitView->positionOfDivider(_dividerIndex);
}

void LWSplitViewSizeButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!_splitView || !(event->buttons() & Qt::LeftButton))
        return;
    // Measured in the split view, because the handle itself may move during the drag.
    const QPointF inSplit = _splitView->mapFromGlobal(event->globalPosition());
    _splitView->setPositionOfDivider(inSplit.x() - _grabOffset, _dividerIndex);
}
