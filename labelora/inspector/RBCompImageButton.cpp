/*
 * Paints a button from two sets of three images, choosing the set by whether the button is down.
 * Names given as one string are loaded up front, so painting just picks from the array. The caps
 * keep their own widths and the middle fills the rest; title and icon go on top, moved by offsets
 * worked out from the tag at each paint.
 */
#include "labelora/inspector/RBCompImageButton.h"

#include "labelora/inspector/HUDImages.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstdlib>

RBCompImageButton::RBCompImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RBCompImageButton::setComponentImageString(const QString& names)
{
    const QStringList parts = names.split(QLatin1Char('|'));
    // A wrong count leaves the previous images and string untouched, so the two stay in step.
    if (parts.size() != int(_images.size()))
        return;
    _componentImageString = names;
    for (size_t i = 0; i < _images.size(); ++i)
        _images[i] = hudImage(parts[int(i)]);
    update();
}

void RBCompImageButton::setTitleColor(const QColor& color)
{
    // A colour set while the title is empty is dropped, so set the text first.
    if (text().isEmpty())
        return;
    _titleColor = color;
    update();
}

double RBCompImageButton::titleWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(text());
}

void RBCompImageButton::offsetsForTag(int tag, bool titleAndIcon, int* titleOffset, int* iconOffset)
{
    // The remainder keeps its sign, and thousands are ignored: 1023 acts like 23. A title or an
    // icon alone moves by the whole remainder, here 23.
    const int m = tag % 1000;
    if (!titleAndIcon) {
        *titleOffset = m;
        *iconOffset = m;
        return;
    }
    // With both, 23 moves the title down 3 and the icon down 2, while 203 moves the title down 3
    // and the icon up 2.
    const int magnitude = std::abs(m);
    *titleOffset = m % 10;
    *iconOffset = magnitude <= 99 ? magnitude / 10 : -(magnitude / 100);
}

void RBCompImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double opacity = isEnabled() ? 1.0 : 0.5;
    const size_t first = isDown() ? 3 : 0;
    const QImage& left = _images[first];
    const QImage& middle = _images[first + 1];
    const QImage& right = _images[first + 2];
    const double w = width();
    const double h = height();
    const QSizeF L = hudImageSize(left);
    const QSizeF R = hudImageSize(right);
    compositeHUDImage(painter, left, QPointF(0, h), opacity);
    // The middle gets what the caps leave: 80 of a width of 100 with caps of 10.
    stretchHUDImage(painter, middle, QRectF(L.width(), 0, w - L.width() - R.width(), hudImageSize(middle).height()), opacity);
    compositeHUDImage(painter, right, QPointF(w - R.width(), h), opacity);

    const bool hasTitle = titleWidth() != 0;
    const bool hasIcon = !icon().isNull();
    int titleOffset = 0;
    int iconOffset = 0;
    offsetsForTag(_tag, hasTitle && hasIcon, &titleOffset, &iconOffset);
    const QImage iconImage = hasIcon ? icon().pixmap(iconSize()).toImage() : QImage();
    const double iconHeight = hudImageSize(iconImage).height();
    if (hasTitle) {
        const double titleHeight = QFontMetricsF(font()).height();
        // With an icon, the title's top starts from the same height as the icon's v below: for
        // height 40 and icon height 20 both are 20, before the tag's offsets.
        const double y = titleOffset + (hasIcon ? h * 0.75 - iconHeight * 0.5 : (h - titleHeight) / 2);
        painter.setOpacity(1.0);
        painter.setPen(_titleColor.isValid() ? _titleColor : palette().color(QPalette::ButtonText));
        painter.drawText(QRectF(0, y, w, titleHeight), Qt::AlignHCenter, text());
    }
    if (hasIcon) {
        // Without a title this is the bottom edge of a centred icon: 30 for height 40 and icon
        // height 20.
        const double v = hasTitle ? h * 0.75 - iconHeight * 0.5 : (h + iconHeight) / 2;
        compositeHUDImage(painter, iconImage,
            QPointF(std::trunc((w - hudImageSize(iconImage).width()) / 2), std::trunc(v + iconOffset)), opacity);
    }
}
