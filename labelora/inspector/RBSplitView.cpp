#include "labelora/inspector/RBSplitView.h"

#include "labelora/inspector/HUDImages.h"

#include <QPaintEvent>
#include <QPainter>

RBSplitView::RBSplitView(bool vertical, QWidget* parent)
    : platform::SplitView(vertical, parent)
{
}

void RBSplitView::setUseArtificialDivider(bool use)
{
    _useArtificialDivider = use;
    _dimpleImage = hudImage(QStringLiteral("SplitViewDimple"));
    update();
}

void RBSplitView::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    update();
}

bool RBSplitView::isDividerEnabled(int index) const
{
    return _dividerEnabledArray.isEmpty() || _dividerEnabledArray.contains(index);
}

QRectF RBSplitView::dividerRectAtIndex(int index) const
{
    if (!isDividerEnabled(index) || size_t(index) + 1 >= subviews().size())
        return {};
    const QRectF F = subviews().at(size_t(index) + 1)->geometry();
    return isVertical() ? QRectF(F.x(), F.y(), 8, F.height()) : QRectF(F.x(), F.y(), F.width(), 8);
}

void RBSplitView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (_backgroundColor.isValid())
        painter.fillRect(rect(), _backgroundColor);
    // A divider of one point is a grey line.
    if (dividerThickness() == 1)
        for (int i = 0; size_t(i) + 1 < subviews().size(); ++i) {
            const double at = positionOfDivider(i);
            painter.fillRect(isVertical() ? QRectF(at, 0, 1, height()) : QRectF(0, at, width(), 1),
                QColor::fromRgbF(0.60784313725, 0.60784313725, 0.60784313725));
        }
    if (!_useArtificialDivider)
        return;
    // The dimple centred on each enabled strip, one point to the left.
    const QSizeF D = hudImageSize(_dimpleImage);
    for (int i = 0; size_t(i) + 1 < subviews().size(); ++i) {
        const QRectF S = dividerRectAtIndex(i);
        if (S.isEmpty())
            continue;
        const QPointF lowerLeft(S.x() + S.width() / 2 - D.width() / 2 - 1, S.y() + S.height() / 2 + D.height() / 2);
        if (QRectF(lowerLeft.x(), lowerLeft.y() - D.height(), D.width(), D.height()).intersects(event->rect()))
            compositeHUDImage(painter, _dimpleImage, lowerLeft);
    }
}
