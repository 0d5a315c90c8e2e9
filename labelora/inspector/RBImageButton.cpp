/*
 * Builds a normal and a pressed background from one name string and picks between them by isDown()
 * at each paint. Background, title and icon are painted in that order, so the icon lies on top. A
 * disabled button passes half opacity for the background and the icon.
 */
#include "labelora/inspector/RBImageButton.h"

#include "labelora/inspector/HUDImages.h"

#include <QPainter>

#include <cmath>

namespace {

QImage darkened(const QImage& image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.detach();
    QPainter painter(&result);
    // SourceAtop keeps the image's own alpha: a channel of 200 in an opaque pixel drops to about
    // 100, while transparent pixels stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(result.rect(), QColor(0, 0, 0, 128));
    return result;
}

// A copy of its own, never the shared named image.
QImage privateCopy(const QImage& image)
{
    return image.copy();
}

} // namespace

RBImageButton::RBImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RBImageButton::setComponentImageString(const QString& names)
{
    _componentImageString = names;
    normalImage = QImage();
    _pressedImage = QImage();
    // Splitting an empty string still gives one part, hence the isEmpty() test below; "a|b|c"
    // gives three and leaves both images null.
    const QStringList parts = names.split(QLatin1Char('|'));
    if (parts.size() == 2) {
        normalImage = privateCopy(hudImage(parts.first()));
        _pressedImage = privateCopy(hudImage(parts.last()));
    } else if (parts.size() == 1 && !names.isEmpty()) {
        normalImage = privateCopy(hudImage(parts.first()));
        if (!normalImage.isNull())
            _pressedImage = darkened(normalImage);
    }
    update();
}

// The text must be set first: a colour given while it is empty is dropped.
void RBImageButton::setTitleColor(const QColor& color)
{
    if (text().isEmpty())
        return;
    _titleColor = color;
    update();
}

QSize RBImageButton::sizeHint() const
{
    return normalImage.isNull() ? QSize(21, 21) : hudImageSize(normalImage).toSize();
}

void RBImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // 1. The alternate colour while pressed; the title colour back on release.
    if (isDown() && _alternateTitleColor.isValid())
        _alternateTitleColorApplied = true;
    else if (!isDown())
        _alternateTitleColorApplied = false;
    const double opacity = isEnabled() ? 1.0 : 0.5;
    const double h = height();
    // 2.
    compositeHUDImage(painter, isDown() ? _pressedImage : normalImage, QPointF(0, h), opacity);
    // 3-4. The tag moves the title down and the icon up.
    const int m = _tag % 1000;
    if (!text().isEmpty()) {
        QColor color = _alternateTitleColorApplied ? _alternateTitleColor : _titleColor;
        if (!color.isValid())
            color = palette().color(QPalette::ButtonText);
        painter.setPen(color);
        const double titleHeight = fontMetrics().height();
        // With height 30, a 14-point font height and tag 1002, the title's top is 8 + 2 = 10.
        painter.drawText(QRectF(0, (h - titleHeight) / 2 + m, width(), titleHeight), Qt::AlignHCenter, text());
    }
    const QImage iconImage = icon().pixmap(iconSize()).toImage();
    if (!icon().isNull()) {
        const QSizeF size = hudImageSize(iconImage);
        // The point is the icon's lower edge: height 30, a 16-point icon and m = 2 give 23 - 2 =
        // 21.
        compositeHUDImage(painter, iconImage,
            QPointF(std::trunc((width() - size.width()) / 2), std::trunc((h + size.height()) / 2 - m)), opacity);
    }
}
