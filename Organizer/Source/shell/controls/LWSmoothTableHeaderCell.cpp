/*
 * Loads both header images at construction and has the base class draw titles in a frame shortened
 * on the right: 100 points wide becomes 93.
 */
#include "Organizer/Source/shell/controls/LWSmoothTableHeaderCell.h"

#include "platform/graphics/ImageResources.h"

LWSmoothTableHeaderCell::LWSmoothTableHeaderCell()
{
    setBackgroundImage(platform::imageNamed(QStringLiteral("TableMiddle")));
    setHighlightedBackgroundImage(platform::imageNamed(QStringLiteral("TableMiddleBlue")));
}

void LWSmoothTableHeaderCell::drawInteriorWithFrame(
    QPainter& painter, const QRectF& frame, const QString& title)
{
    QKImageTableHeaderCell::drawInteriorWithFrame(painter, frame.adjusted(0, 0, -7, 0), title);
}
