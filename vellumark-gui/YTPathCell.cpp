// Drawing of the path bars.
#include "vellumark-gui/YTPathCell.h"

#include "vellumark-gui/YTBundle.h"

#include "platform/text/Font.h"

#include <QPainter>

namespace {

struct Look {
    QImage capLeft, capRight, arrowLeft, arrowRight, middle;
};

// Entry 0 is the normal look and entry 1 the highlighted one, whose image names end in 1. The
// static array is built at the first call, and the references handed out stay valid after it.
const Look& look(bool hilited)
{
    static const Look looks[2] = {
        { YTBundle::image(QStringLiteral("PathCapLeft")), YTBundle::image(QStringLiteral("PathCapRight")),
            YTBundle::image(QStringLiteral("PathArrowLeft")),
            YTBundle::image(QStringLiteral("PathArrowRight")),
            YTBundle::image(QStringLiteral("PathMiddle")) },
        { YTBundle::image(QStringLiteral("PathCapLeft1")), YTBundle::image(QStringLiteral("PathCapRight1")),
            YTBundle::image(QStringLiteral("PathArrowLeft1")),
            YTBundle::image(QStringLiteral("PathArrowRight1")),
            YTBundle::image(QStringLiteral("PathMiddle1")) },
    };
    return looks[hilited ? 1 : 0];
}

// An image with its lower-left corner at the point (y grows downward).
void compositeToPoint(QPainter& painter, const QImage& image, double x, double bottom)
{
    // A null image is skipped, so a missing picture leaves a gap and the rest is still drawn.
    if (!image.isNull())
        painter.drawImage(QPointF(x, bottom - image.height()), image);
}

// Where a label starts in its segment.
double labelInset(int segment)
{
    return segment == 0 ? 10 : 13;
}

} // namespace

// YTPathControl::widthForLabel measures labels in this same font. Changing it in one place only
// would make the segments too wide or too narrow for their text.
YTPathCell::YTPathCell()
{
    setFont(platform::Font::systemFontOfSize(11).qfont());
}

void YTPathCell::getCellImageLeft(
    QImage* capLeft, QImage* capRight, QImage* arrowLeft, QImage* arrowRight, QImage* middle, bool hilited)
{
    const Look& pieces = look(hilited);
    *capLeft = pieces.capLeft;
    *capRight = pieces.capRight;
    *arrowLeft = pieces.arrowLeft;
    *arrowRight = pieces.arrowRight;
    *middle = pieces.middle;
}

const QImage& YTPathCell::homeImage()
{
    static const QImage home = YTBundle::image(QStringLiteral("PathHome"));
    return home;
}

// drawSegment recognizes home by this text and not by its position, so any segment labelled "W"
// shows the icon.
const QString& YTPathCell::homeLabel()
{
    static const QString label = QStringLiteral("W");
    return label;
}

// Neighbours reach 4 units over each shared joint. Widths of 30, 50 and 40 give frames from 0 to
// 34, 26 to 84 and 76 to 120: the outer edges stay at the summed width and each joint is covered
// by 8 units.
QRectF YTPathCell::segmentDrawingFrame(int segment, double height) const
{
    const int count = segmentCount();
    double before = 0;
    for (int i = 0; i < segment; ++i)
        before += widthForSegment(i);
    const double width = widthForSegment(segment);
    if (count == 1)
        return QRectF(0, 0, width, height);
    if (segment == 0)
        return QRectF(0, 0, width + 4, height);
    if (segment == count - 1)
        return QRectF(before - 4, 0, width + 4, height);
    return QRectF(before - 4, 0, width + 8, height);
}

void YTPathCell::drawWithFrame(
    QPainter& painter, const QRectF& frame, const platform::SegmentedControl& control)
{
    const int count = segmentCount();
    // A lone segment fills the given frame, whatever its own width. With several, only the frame's
    // height counts and the widths come from the segments. Both cases draw from the origin and
    // ignore the frame's position.
    if (count == 1) {
        drawSegment(painter, 0, QRectF(QPointF(0, 0), frame.size()), control);
        return;
    }
    // Segments are drawn from left to right, so at an overlap the later one lies on top.
    for (int i = 0; i < count; ++i)
        drawSegment(painter, i, segmentDrawingFrame(i, frame.height()), control);
}

void YTPathCell::drawSegment(
    QPainter& painter, int segment, const QRectF& frame, const platform::SegmentedControl& control)
{
    const Look& pieces = look(segment == selectedSegment());
    // The first segment begins with a cap and the last one ends with a cap; a single segment is
    // both and gets two caps.
    const QImage& left = segment == 0 ? pieces.capLeft : pieces.arrowLeft;
    const QImage& right = segment == segmentCount() - 1 ? pieces.capRight : pieces.arrowRight;
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    compositeToPoint(painter, left, x, y + h - 1);
    if (!pieces.middle.isNull()) {
        // The middle piece is stretched sideways over what the two side pieces leave free and
        // keeps its own height.
        painter.drawImage(
            QRectF(x + left.width(), y, w - left.width() - right.width(), pieces.middle.height()),
            pieces.middle);
    }
    compositeToPoint(painter, right, x + w - right.width(), y + h - 1);

    const QString label = labelForSegment(segment);
    if (label == homeLabel()) {
        compositeToPoint(painter, homeImage(), x + 9, y + 15);
        return;
    }
    painter.setFont(font());
    painter.setPen(control.palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    // drawText expects the baseline, so the ascent is added to put the top of the text 2 units
    // below the frame's top.
    painter.drawText(QPointF(x + labelInset(segment), y + 2 + metrics.ascent()), shownLabel(segment, frame));
}

QString YTPathCell::shownLabel(int segment, const QRectF& frame) const
{
    // The normal look is measured even when the highlighted one is drawn, so a label is cut at the
    // same place in both states.
    const Look& pieces = look(false);
    const QImage& right = segment == segmentCount() - 1 ? pieces.capRight : pieces.arrowRight;
    // With a right piece 12 wide, a middle segment in a frame of 58 has 58 - 13 - 12 = 33 units
    // for its text.
    const double room = frame.width() - labelInset(segment) - right.width();
    if (room <= 0)
        return QString();
    const QString shown = QFontMetricsF(font()).elidedText(labelForSegment(segment), Qt::ElideRight, room);
    // An ellipsis alone says nothing.
    return shown == QStringLiteral("\u2026") ? QString() : shown;
}
