#include "labelora/inspector/RBSplitView.h"

#include <QPainter>

RBSplitView::RBSplitView(bool vertical, QWidget* parent)
    : platform::SplitView(vertical, parent)
{
}

void RBSplitView::setUseArtificialDivider(bool use)
{
    _useArtificialDivider = use;
    update();
}

void RBSplitView::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    update();
}

void RBSplitView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_backgroundColor.isValid())
        painter.fillRect(rect(), _backgroundColor);
    if (!_useArtificialDivider)
        return;
    // A dimple of three dots at the middle of each divider.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(140, 140, 140));
    for (int i = 0; size_t(i) + 1 < subviews().size(); ++i) {
        const double at = positionOfDivider(i) + dividerThickness() / 2.0;
        for (int dot = -1; dot <= 1; ++dot) {
            const QPointF centre
                = isVertical() ? QPointF(at, height() / 2.0 + dot * 4) : QPointF(width() / 2.0 + dot * 4, at);
            painter.drawEllipse(centre, 1.2, 1.2);
        }
    }
}
