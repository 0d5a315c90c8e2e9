// A button of two images.
#include "frameworks/QKAppKit/QKImageButton.h"

#include <QPainter>

QKImageButton::QKImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void QKImageButton::setImage(const QImage& image)
{
    _image = image;
    // The size hint follows this image, so layouts must be told; the alternate image does not
    // affect it.
    updateGeometry();
    update();
}

void QKImageButton::setAlternateImage(const QImage& image)
{
    _alternateImage = image;
    update();
}

QSize QKImageButton::sizeHint() const
{
    return _image.isNull() ? QSize(16, 16) : _image.size();
}

void QKImageButton::paintEvent(QPaintEvent*)
{
    // Without an alternate image the pressed button keeps its normal one.
    const QImage& shown = isDown() && !_alternateImage.isNull() ? _alternateImage : _image;
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 32 by 16 image in a 20 by 20 button becomes 20 by 10, then is centred with 5 pixels above
    // and below.
    QRectF target(QPointF(), QSizeF(shown.size()).scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, shown);
}
