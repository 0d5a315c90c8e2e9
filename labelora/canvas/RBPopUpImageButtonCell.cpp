// The image pop-up button's drawing.
#include "labelora/canvas/RBPopUpImageButtonCell.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>

// Holds a button's look as plain values and draws it on request, the image stretched over the
// frame first and the title on top, so the owner must set the values before drawing and repaint
// after changing them.
RBPopUpImageButtonCell::RBPopUpImageButtonCell(const QString& title, bool pullsDown)
    : _title(title)
    , _pullsDown(pullsDown)
{
}

QString RBPopUpImageButtonCell::fitString(const QString& text, double width, const QFont& font)
{
    const QFontMetricsF metrics(font);
    QString fitted = text;
    // Each pass is one character shorter: "Labels" becomes "Labe…", then "Lab…". A lone ellipsis
    // ends the loop even if it is too wide.
    while (metrics.horizontalAdvance(fitted) > width && fitted.size() >= 2)
        fitted = fitted.left(fitted.size() - 2) + QChar(0x2026);
    return fitted;
}

QRectF RBPopUpImageButtonCell::titleRect(const QRectF& frame) const
{
    // In a frame 100 wide, a left inset of 5 and a right inset of 10 leave 85; the top inset moves
    // the rectangle down without reducing its height.
    return { frame.x() + _titleRectOffsets.x(), frame.y() + _titleRectOffsets.y(),
        frame.width() - _titleRectOffsets.x() - _titleRectOffsets.width(), frame.height() };
}

void RBPopUpImageButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, const QFont& font) const
{
    const QPixmap& shown = _highlighted && !_alternateImage.isNull() ? _alternateImage : _image;
    if (!shown.isNull()) {
        const QPixmap drawn = _enabled ? shown : QIcon(shown).pixmap(shown.size(), QIcon::Disabled);
        painter.drawPixmap(frame, drawn, QRectF(drawn.rect()));
    }
    if (_title.isEmpty())
        return;
    const QRectF rect = titleRect(frame);
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, fitString(_title, rect.width(), font));
}
