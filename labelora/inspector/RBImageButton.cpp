#include "labelora/inspector/RBImageButton.h"

#include "platform/graphics/ImageResources.h"

#include <QPainter>

namespace {

QImage darkened(const QImage& image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(result.rect(), QColor(0, 0, 0, 128));
    return result;
}

} // namespace

RBImageButton::RBImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RBImageButton::setComponentImageString(const QString& names)
{
    const QStringList parts = names.split(QLatin1Char('|'));
    if (parts.isEmpty() || parts.size() > 2)
        return;
    _componentImageString = names;
    _image = platform::imageNamed(parts.first(), devicePixelRatioF());
    _pressedImage
        = parts.size() == 2 ? platform::imageNamed(parts.last(), devicePixelRatioF()) : darkened(_image);
    update();
}

QSize RBImageButton::sizeHint() const
{
    return _image.isNull() ? QSize(21, 21) : (_image.size() / _image.devicePixelRatio());
}

void RBImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& shown = isDown() ? _pressedImage : _image;
    if (!shown.isNull())
        painter.drawImage(rect(), shown);
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
}
