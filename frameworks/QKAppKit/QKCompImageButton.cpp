// A rounded button with a coloured title.
#include "frameworks/QKAppKit/QKCompImageButton.h"

#include "platform/graphics/ImageResources.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include <algorithm>

QKCompImageButton::QKCompImageButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
}

void QKCompImageButton::setTitleColor(const QColor& color)
{
    _titleColor = color;
    update();
}

void QKCompImageButton::setLook(Look look)
{
    _look = look;
    update();
}

void QKCompImageButton::setComponentImageString(const QString& names)
{
    _componentImageString = names;
    // The old pieces go first, so a string that fails below leaves the list empty. paintEvent
    // therefore meets either six usable images or none, while the getter still returns the string
    // as given.
    _components.clear();
    const QStringList pieces = names.split(u'|');
    if (pieces.size() == 6) {
        for (const QString& piece : pieces)
            _components.append(platform::imageNamed(piece));
        // One missing image discards all six, since a frame with gaps could not be drawn.
        if (std::any_of(
                _components.begin(), _components.end(), [](const QImage& image) { return image.isNull(); }))
            _components.clear();
    }
    update();
}

void QKCompImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_components.size() == 6) {
        // Left and right pieces at their widths, the middle stretched between.
        const int first = isDown() ? 3 : 0;
        const QImage& left = _components[first];
        const QImage& middle = _components[first + 1];
        const QImage& right = _components[first + 2];
        const int h = height();
        // End pieces keep their proportions at the button's height: a 10 by 20 image on a button
        // 30 high is drawn 10 * 30 / 20 = 15 wide. The height test avoids a division by zero.
        const int lw = left.height() > 0 ? left.width() * h / left.height() : 0;
        const int rw = right.height() > 0 ? right.width() * h / right.height() : 0;
        painter.drawImage(QRect(0, 0, lw, h), left);
        // On a button narrower than its two ends the middle shrinks to nothing instead of getting
        // a negative width.
        painter.drawImage(QRect(lw, 0, std::max(0, width() - lw - rw), h), middle);
        painter.drawImage(QRect(width() - rw, 0, rw, h), right);
        if (!icon().isNull())
            icon().paint(&painter, rect());
        painter.setPen(_titleColor);
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    if (_look == Look::HeaderStrip) {
        QStyleOptionHeader header;
        header.initFrom(this);
        header.rect = rect();
        header.text = text();
        header.textAlignment = Qt::AlignCenter;
        header.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_Header, &header, &painter, this);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp and
    // inside the widget. A radius of half the height makes the ends round.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(path, isDown() ? QColor(70, 70, 70) : QColor(40, 40, 40));
    painter.setPen(QColor(120, 120, 120));
    painter.drawPath(path);
    painter.setPen(_titleColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
