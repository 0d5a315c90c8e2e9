#include "labelora/inspector/RBCompImageButton.h"

#include "platform/graphics/ImageResources.h"

#include <QFontMetricsF>
#include <QPainter>

RBCompImageButton::RBCompImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RBCompImageButton::setComponentImageString(const QString& names)
{
    const QStringList parts = names.split(QLatin1Char('|'));
    if (parts.size() != int(_images.size()))
        return;
    _componentImageString = names;
    for (size_t i = 0; i < _images.size(); ++i)
        _images[i] = platform::imageNamed(parts[int(i)], devicePixelRatioF());
    update();
}

double RBCompImageButton::titleWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(text());
}

void RBCompImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const size_t first = isDown() ? 3 : 0;
    const QImage& left = _images[first];
    const QImage& middle = _images[first + 1];
    const QImage& right = _images[first + 2];
    const auto widthOf
        = [](const QImage& image) { return image.isNull() ? 0.0 : image.width() / image.devicePixelRatio(); };
    const double leftWidth = widthOf(left);
    const double rightWidth = widthOf(right);
    if (!left.isNull())
        painter.drawImage(QRectF(0, 0, leftWidth, height()), left);
    if (!middle.isNull())
        painter.drawImage(QRectF(leftWidth, 0, width() - leftWidth - rightWidth, height()), middle);
    if (!right.isNull())
        painter.drawImage(QRectF(width() - rightWidth, 0, rightWidth, height()), right);
    painter.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
