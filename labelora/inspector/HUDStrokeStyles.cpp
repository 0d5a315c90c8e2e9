/*
 * Translates between style numbers and dash patterns through one table, whose row index is the
 * style number. The pop-up's images and items follow the same order, so a row cannot move without
 * them.
 */
#include "labelora/inspector/HUDStrokeStyles.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/graphics/ImageResources.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace {

// Only the first count lengths are in use; the rest are zero.
struct StrokeStyle {
    qint64 count;
    std::array<double, 4> lengths;
};

constexpr StrokeStyle strokeStyles[HUDStrokeStyleCount] = {
    { 0, { 0, 0, 0, 0 } },
    { 2, { 1, 1, 0, 0 } },
    { 2, { 1, 2, 0, 0 } },
    { 2, { 1, 3, 0, 0 } },
    { 2, { 1, 6, 0, 0 } },
    { 2, { 5, 2, 0, 0 } },
    { 2, { 5, 5, 0, 0 } },
    { 2, { 10, 4, 0, 0 } },
    { 2, { 9, 9, 0, 0 } },
    { 4, { 5, 2, 1, 2 } },
    { 4, { 8, 4, 2, 4 } },
};

} // namespace

// Lengths must match exactly, and so must the count: { 5, 2 } with count 2 is style 5, while { 5,
// 2, 1, 2 } with count 4 is style 9. The solid row is not searched, as it is also the fallback.
qint64 strokeStyleForPattern(const std::array<double, 4>& pattern, qint64 count)
{
    for (qint64 style = 1; style < HUDStrokeStyleCount; ++style) {
        const StrokeStyle& entry = strokeStyles[style];
        if (entry.count != count)
            continue;
        bool same = true;
        for (qint64 i = 0; i < count; ++i)
            same = same && pattern[size_t(i)] == entry.lengths[size_t(i)];
        if (same)
            return style;
    }
    return 0;
}

void valuesForStrokeStyle(qint64 style, std::array<double, 4>* pattern, qint64* count)
{
    // Numbers outside the table take the nearest end: -3 gives style 0, 12 gives style 10.
    const StrokeStyle& entry = strokeStyles[std::clamp<qint64>(style, 0, HUDStrokeStyleCount - 1)];
    if (pattern)
        *pattern = entry.lengths;
    if (count)
        *count = entry.count;
}

void setImagesForStrokeStylePopup(platform::PopUpButton& popup, bool hasNoneItem)
{
    const QList<QAction*> items = popup.items();
    const qsizetype first = hasNoneItem ? 1 : 0;
    for (qint64 style = 0; style < HUDStrokeStyleCount; ++style) {
        // value() gives null past the end, so a shorter menu just ends the loop.
        QAction* item = items.value(first + style);
        if (!item)
            return;
        const QImage image = platform::imageNamed(QStringLiteral("StrokeStyle%1").arg(style + 1));
        item->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

// The stepper's value gives only the direction, not the distance: width 3 with stepper value 10
// becomes 4. Exactly 1 goes up to 2 but down to 0.75. From 0.25 a step down gives 0, which
// isAcceptedStrokeWidth() rejects.
double steppedStrokeWidth(double width, double stepperValue)
{
    if (width > stepperValue)
        return width > 1 ? width - 1 : width - 0.25;
    if (width < stepperValue)
        return width >= 1 ? width + 1 : width + 0.25;
    return stepperValue;
}

bool isAcceptedStrokeWidth(double width)
{
    return width > 0 && width < 1000;
}
