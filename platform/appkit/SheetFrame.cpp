#include "platform/appkit/SheetFrame.h"

#include "platform/appkit/WindowPlacement.h"

#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

constexpr int animationMilliseconds = 200;
const char* const animationName = "platformSheetFrameAnimation";

} // namespace

QRect frameKeepingTopAndCentre(const QRect& old, const QSize& size)
{
    const int centreTwice = 2 * old.x() + old.width();
    return QRect((centreTwice - size.width()) / 2, old.y(), size.width(), size.height());
}

void setSheetFrame(QWidget* sheet, QSize size, const QSize& minimum, const QSize& maximum, bool animate)
{
    if (!sheet)
        return;
    // A running change ends where it is, so that the new one starts from there.
    if (auto* running = sheet->findChild<QPropertyAnimation*>(QLatin1String(animationName)))
        delete running;
    sheet->setMinimumSize(minimum);
    sheet->setMaximumSize(maximum.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : maximum);
    size = size.expandedTo(minimum);
    if (!maximum.isEmpty())
        size = size.boundedTo(maximum);
    // The frame, title bar included, keeps its top and centre and stays on the screen.
    const QMargins margins = windowFrameMargins(sheet);
    QRect target = frameKeepingTopAndCentre(windowFrame(sheet), size.grownBy(margins));
    // A frame that would reach below the screen loses the overhang.
    if (const QScreen* screen = sheet->screen()) {
        const QRect area = screen->availableGeometry();
        if (target.bottom() > area.bottom())
            target.setHeight(std::max(minimum.height() + margins.top() + margins.bottom(),
                target.height() - (target.bottom() - area.bottom())));
        target = frameInsideArea(target, area);
    }
    if (!animate || !sheet->isVisible()) {
        setWindowFrame(sheet, target);
        return;
    }
    target = target.marginsRemoved(margins);
    auto* animation = new QPropertyAnimation(sheet, "geometry", sheet);
    animation->setObjectName(QLatin1String(animationName));
    animation->setDuration(animationMilliseconds);
    animation->setStartValue(sheet->geometry());
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace platform
