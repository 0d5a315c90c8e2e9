// A cell of an image and a text.
#include "frameworks/QKAppKit/QKImageTextCell.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

QKImageTextCell::QKImageTextCell(QObject* parent)
    : platform::BackgroundCell(parent)
{
}

// Works from left to right: the background first, then the image, whose width decides where the
// text starts, then the text in what is left of the cell. A row without an image starts its text
// at the gap.
void QKImageTextCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);

    const QRect cell = option.rect;
    int textLeft = cell.left() + gap;
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (!image.isNull()) {
        // The image is fitted to the cell height less a pixel above and below, and boundedTo keeps
        // a small one from being enlarged. In a cell 20 high at (0, 0), a 32 by 32 image becomes
        // 18 by 18 at (4, 1), so the text starts at 21 + 1 + 4 = 26.
        const QSize size = image.size()
                               .scaled(QSize(cell.height() - 2, cell.height() - 2), Qt::KeepAspectRatio)
                               .boundedTo(image.size());
        const QRect target(QPoint(cell.left() + gap, cell.top() + (cell.height() - size.height()) / 2), size);
        painter->drawImage(target, image);
        textLeft = target.right() + 1 + gap;
    }
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.isValid()
            ? foreground.value<QColor>()
            : option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QVariant rowFont = index.data(Qt::FontRole);
    const QFont font = rowFont.isValid() ? rowFont.value<QFont>() : option.font;
    painter->setFont(font);
    const QRect textRect(textLeft, cell.top(), cell.right() - textLeft, cell.height());
    const QString text = QFontMetrics(font).elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    // A row without this role yields QPoint(0, 0), whose zero length selects the plain drawing.
    // The range is checked against the elided text, so one that reaches past the shortened string
    // is drawn plain too.
    const QPoint bold = index.data(Qt::UserRole).toPoint();
    if (bold.y() > 0 && bold.x() + bold.y() <= text.size()) {
        QTextLayout layout(text, font);
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        layout.setFormats({ QTextLayout::FormatRange { bold.x(), bold.y(), strong } });
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        layout.endLayout();
        layout.draw(
            painter, QPointF(textRect.left(), textRect.top() + (textRect.height() - line.height()) / 2));
    } else {
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    painter->restore();
}

QSize QKImageTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Asks QStyledItemDelegate directly and raises a lower height to 20, so a hint of 17 becomes
    // 20 while 24 stays.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 20));
    return size;
}
