/*
 * Draws a two-line table cell from the model's display text. paint cuts the text at its first line
 * break, puts the first part in bold at the top and the rest below it in the plain font. rowHeight
 * measures the same two fonts and the same margin that paint uses, and sizeHint rounds the sum up,
 * so a row of that height holds both lines.
 */
#include "Organizer/Source/calendar/LWDayEventTextCell.h"

#include "platform/text/Font.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

constexpr double dayEventCellMargin = 2;

} // namespace

LWDayEventTextCell::LWDayEventTextCell(QObject* parent)
    : platform::BackgroundCell(parent)
{
}

QFont LWDayEventTextCell::timeLineFont()
{
    return platform::Font::boldSystemFontOfSize(platform::Font::smallSystemFontSize()).qfont();
}

QFont LWDayEventTextCell::titleFont()
{
    return platform::Font::systemFontOfSize(platform::Font::smallSystemFontSize()).qfont();
}

double LWDayEventTextCell::rowHeight()
{
    return QFontMetricsF(timeLineFont()).height() + QFontMetricsF(titleFont()).height()
        + 2 * dayEventCellMargin;
}

void LWDayEventTextCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);

    const QString text = index.data(Qt::DisplayRole).toString();
    // Without a break the whole text is the time line; a second break stays inside the title.
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    const QString timeLine = lineBreak < 0 ? text : text.left(lineBreak);
    const QString title = lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // A row without a foreground colour of its own takes the palette's text colour.
    const QColor color
        = foreground.canConvert<QColor>() ? foreground.value<QColor>() : option.palette.color(QPalette::Text);
    // The text sits 4 units in from the sides and 2 from top and bottom; the vertical 2 must match
    // rowHeight's margins.
    const QRectF frame = QRectF(option.rect)
                             .adjusted(dayEventCellMargin + 2, dayEventCellMargin, -dayEventCellMargin - 2,
                                 -dayEventCellMargin);
    // The painter is shared between cells, so the pen and font set here are undone at the end.
    painter->save();
    painter->setPen(color);
    const QFont bold = timeLineFont();
    const double firstHeight = QFontMetricsF(bold).height();
    painter->setFont(bold);
    painter->drawText(QRectF(frame.left(), frame.top(), frame.width(), firstHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(bold).elidedText(timeLine, Qt::ElideRight, frame.width()));
    if (!title.isEmpty()) {
        const QFont plain = titleFont();
        painter->setFont(plain);
        painter->drawText(
            QRectF(frame.left(), frame.top() + firstHeight, frame.width(), QFontMetricsF(plain).height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(plain).elidedText(title, Qt::ElideRight, frame.width()));
    }
    painter->restore();
}

QSize LWDayEventTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), int(std::ceil(rowHeight())));
}
