/*
 * Makes the image names for the buttons of a segmented bar and hands them over.
 * highlightHUDSegment derives each position from the index in the row.
 */
#include "labelora/inspector/HUDSegmentButtons.h"

#include "labelora/inspector/RBCompImageButton.h"

QString hudSegmentImageString(HUDSegmentPosition position, bool highlighted)
{
    QString pattern;
    switch (position) {
    case HUDSegmentPosition::First:
        pattern = QStringLiteral(
            "HUDCapLeft%d|HUDMiddle%d|HUDDividerRight%d|HUDCapLeftH|HUDMiddleH|HUDDividerRightH");
        break;
    case HUDSegmentPosition::Middle:
        pattern = QStringLiteral(
            "HUDDividerLeft%d|HUDMiddle%d|HUDDividerRight%d|HUDDividerLeftH|HUDMiddleH|HUDDividerRightH");
        break;
    case HUDSegmentPosition::Last:
        pattern = QStringLiteral(
            "HUDDividerLeft%d|HUDMiddle%d|HUDCapRight%d|HUDDividerLeftH|HUDMiddleH|HUDCapRightH");
        break;
    }
    // Only the first three names hold %d: a highlighted first segment begins
    // HUDCapLeft1|HUDMiddle1|HUDDividerRight1, and the three names ending in H stay as written.
    return pattern.replace(QStringLiteral("%d"), highlighted ? QStringLiteral("1") : QStringLiteral("0"));
}

void setHUDSegmentHighlighted(RBCompImageButton* button, HUDSegmentPosition position, bool highlighted)
{
    button->setComponentImageString(hudSegmentImageString(position, highlighted));
}

void highlightHUDSegment(const QList<RBCompImageButton*>& row, qint64 index)
{
    // Each button is set anew, so the old highlight need not be remembered. A row of one counts as
    // First and ends in a divider.
    for (qsizetype i = 0; i < row.size(); ++i) {
        const HUDSegmentPosition position = i == 0 ? HUDSegmentPosition::First
            : i == row.size() - 1                  ? HUDSegmentPosition::Last
                                                   : HUDSegmentPosition::Middle;
        setHUDSegmentHighlighted(row[i], position, i == index);
    }
}
