// The maker's utility window over the platform's attached window.
#include "frameworks/QKAppKit/QKPointyUtilityWindow.h"

#include <QLinearGradient>
#include <QPainter>

QKPointyUtilityContentView::QKPointyUtilityContentView(QWidget* parent)
    : QWidget(parent)
{
}

void QKPointyUtilityContentView::setTitleGradientHeight(double height)
{
    // A negative height becomes 0, which makes paintEvent leave the band out.
    _titleHeight = std::max(0.0, height);
    update();
}

void QKPointyUtilityContentView::setTitleGradient(const QColor& top, const QColor& bottom)
{
    _titleTop = top;
    _titleBottom = bottom;
    update();
}

void QKPointyUtilityContentView::setBottomGradientHeight(double height)
{
    _bottomHeight = std::max(0.0, height);
    update();
}

void QKPointyUtilityContentView::setBottomGradient(const QColor& top, const QColor& bottom)
{
    _bottomTop = top;
    _bottomBottom = bottom;
    update();
}

void QKPointyUtilityContentView::setHorizontalArrowColor(const QColor& color)
{
    _arrowColor = color;
    update();
}

void QKPointyUtilityContentView::setBottomHighlightLineColor(const QColor& color)
{
    _highlightColor = color;
    update();
}

// Paints from back to front: the arrow colour over the whole view, the title band, the bottom
// band, then the highlight line. Where the two bands overlap in a low view, the bottom one covers
// the title.
void QKPointyUtilityContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), _arrowColor);
    const auto band = [&](const QRectF& area, const QColor& top, const QColor& bottom) {
        // A band needs a height and both colours. The colours start out invalid, so setting a
        // height alone leaves the backdrop showing.
        if (area.height() <= 0 || !top.isValid() || !bottom.isValid())
            return;
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter.fillRect(area, gradient);
    };
    band(QRectF(0, 0, width(), _titleHeight), _titleTop, _titleBottom);
    // The bottom band is measured up from the lower edge: in a view 200 high with a band of 30 it
    // starts at y = 170, where the highlight line is drawn too.
    const QRectF bottom(0, height() - _bottomHeight, width(), _bottomHeight);
    band(bottom, _bottomTop, _bottomBottom);
    if (_highlightColor.isValid() && _bottomHeight > 0) {
        painter.setPen(_highlightColor);
        painter.drawLine(bottom.topLeft(), bottom.topRight());
    }
}

// Leaves _contentView null, since the caller's view may be of another type; setFrame then sets the
// window's geometry alone.
QKPointyUtilityWindow::QKPointyUtilityWindow(
    QWidget* view, const QPointF& point, QWidget* parentWindow, Side side, double distance)
    : platform::AttachedWindow(view, point, parentWindow, side, distance)
{
}

QKPointyUtilityWindow::QKPointyUtilityWindow(QWidget* parent)
    : platform::AttachedWindow(new QKPointyUtilityContentView, QPointF(), parent, Side::Right, 0)
{
    // The cast relies on view() giving back the view created in the initializer above, so the two
    // must be changed together.
    _contentView = static_cast<QKPointyUtilityContentView*>(view());
    setPlacesByPoint(false);
    setHasArrow(false);
    setBorderWidth(0);
    setCornerRadius(0);
}

void QKPointyUtilityWindow::setFrame(const QRect& frame)
{
    // The content view is sized in the window's own coordinates, hence the origin (0, 0), while
    // the window takes the frame as given.
    if (_contentView)
        _contentView->setGeometry(QRect(QPoint(0, 0), frame.size()));
    setGeometry(frame);
}
