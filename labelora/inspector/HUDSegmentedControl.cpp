/*
 * Draws a segmented control as a row of three-piece images with labels on top. HUDSegmentedControl
 * gives its base class a HUDSegmentedCell, whose drawWithFrame divides the frame and asks
 * getButtonImage for the pieces of each segment.
 */
#include "labelora/inspector/HUDSegmentedControl.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDText.h"

#include <QPainter>

#include <cmath>

namespace {

// The standard interior: a short label centred, without a bezel.
void drawCenteredLabel(QPainter& painter, const QString& label, const QRectF& rect)
{
    painter.save();
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

} // namespace

// A single segment gets both the left cap and the right end, since index 0 is then the first and
// the last.
void HUDSegmentedCell::getButtonImage(
    QImage* left, QImage* right, QImage* center, int segmentIndex, int segmentCount, bool hilited)
{
    const QString suffix = hilited ? QStringLiteral("1") : QStringLiteral("0");
    *left = segmentIndex == 0 ? hudImage(QStringLiteral("HUDPopUpButtonLeft") + suffix) : QImage();
    *center = hudImage(QStringLiteral("HUDPopUpButtonCenter") + suffix);
    *right = segmentIndex == segmentCount - 1 ? hudImage(QStringLiteral("HUDSegmentedControlRight") + suffix)
                                              : hudImage(QStringLiteral("HUDSegmentedControlDivider"));
}

void HUDSegmentedCell::drawWithFrame(QPainter& painter, const QRectF& frame, const platform::SegmentedControl&)
{
    const int count = segmentCount();
    // Keeps the division below from dividing by zero.
    if (count == 0)
        return;
    // A frame 200 wide with 3 segments gives 66 each; the 2 left over stay undrawn at the right.
    const double s = std::trunc(frame.width() / count);
    const double x = frame.x();
    const double y = frame.y();
    const double h = frame.height();
    for (int i = 0; i < count; ++i) {
        QImage left, right, center;
        getButtonImage(&left, &right, &center, i, count, _highlighted || i == selectedSegment());
        drawThreePieces(painter, x + i * s, s, left, center, right, y + h - 4, y, y + h - 4);
        // Longer labels start 11 in and get 26 less than the segment, 40 of 66; a single character
        // is centred instead.
        const QString label = labelForSegment(i);
        if (label.size() >= 2)
            drawHUDTitle(painter, label, font(), QPointF(x + i * s + 11, y + 3), s - 26);
        else if (!label.isEmpty())
            drawCenteredLabel(painter, label, QRectF(x + i * s, y, s, h));
    }
}

HUDSegmentedControl::HUDSegmentedControl(QWidget* parent)
    : platform::SegmentedControl(parent, std::make_unique<HUDSegmentedCell>())
{
}
