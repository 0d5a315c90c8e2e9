/*
 * Paints the three chip pieces from a shared baseline, then hands the text to the base delegate.
 * With images off or no left image, the base delegate paints the row unchanged. One narrowed width
 * serves both steps, so the chip and the text's clip stay matched.
 */
#include "labelora/inspector/RBFieldCell.h"

#include "labelora/inspector/HUDImages.h"

#include <QAbstractScrollArea>
#include <QPainter>

#include <cmath>

RBFieldCell::RBFieldCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void RBFieldCell::setImageLeft(const QImage& left, const QImage& middle, const QImage& right)
{
    _imageLeft = left;
    _imageMiddle = middle;
    _imageRight = right;
}

double RBFieldCell::narrowedWidth(double width, double viewWidth, double scrollViewWidth)
{
    // Takes off whatever the view extends beyond scrollViewWidth - 13: width 200, view 200 and
    // scroll view 202 give 200 - (200 - 189) = 189.
    return width - (viewWidth - (scrollViewWidth - 13));
}

void RBFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // 1.
    if (!_showImages || _imageLeft.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // 2. The item view is the scroll view; its viewport the view the cells lie in.
    const QRectF frame(option.rect);
    const auto* scrollView = qobject_cast<const QAbstractScrollArea*>(option.widget);
    const double viewWidth = scrollView ? scrollView->viewport()->width() : frame.right();
    // Without a scroll view the added 13 cancels the one subtracted in narrowedWidth, so the cell
    // keeps its full width.
    const double scrollWidth = scrollView ? scrollView->width() : viewWidth + 13;
    const double w = narrowedWidth(frame.width(), viewWidth, scrollWidth);
    // 3-5. The view grows downwards: the pieces' lower edge lies below the row's middle.
    const QSizeF L = hudImageSize(_imageLeft);
    double baseline = frame.y() + std::ceil((frame.height() + L.height()) / 2);
    if (L.height() > 15)
        baseline += 1;
    const double x = frame.x() - 8;
    compositeHUDImage(*painter, _imageLeft, QPointF(x, baseline));
    compositeHUDImage(*painter, _imageRight, QPointF(x + w - L.width() + 4, baseline));
    // The middle ends exactly where the right piece begins, at x + w - L.width() + 4.
    stretchHUDImage(*painter, _imageMiddle, QRectF(x + L.width(), baseline - frame.height(), w - 2 * L.width() + 4, L.height()));
    // 6.
    QStyleOptionViewItem textOption(option);
    textOption.rect = QRectF(frame.x(), frame.y(), w, frame.height()).toRect();
    painter->save();
    painter->setClipRect(textOption.rect);
    QStyledItemDelegate::paint(painter, textOption, index);
    painter->restore();
}
