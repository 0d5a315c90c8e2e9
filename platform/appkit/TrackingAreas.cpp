/*
 * Turns a view's mouse events into enter and exit calls for tagged rectangles. An event filter
 * passes each pointer position to pointerMoved(), which compares it with the state remembered per
 * rectangle and reports only the changes.
 */
#include "platform/appkit/TrackingAreas.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

// Being the view's child, the object is deleted along with it. Mouse tracking makes move events
// arrive without a pressed button.
TrackingAreas::TrackingAreas(QWidget* view, Handler entered, Handler exited)
    : QObject(view)
    , _view(view)
    , _entered(std::move(entered))
    , _exited(std::move(exited))
{
    view->setMouseTracking(true);
    view->installEventFilter(this);
}

TrackingAreas::~TrackingAreas() = default;

qint64 TrackingAreas::addTrackingRect(const QRectF& rect)
{
    // Tags start at 1 and are not reused after removal.
    const qint64 tag = _nextTag++;
    _areas.append(Area { tag, rect, false });
    return tag;
}

void TrackingAreas::removeTrackingRect(qint64 tag)
{
    _areas.removeIf([tag](const Area& area) { return area.tag == tag; });
}

void TrackingAreas::pointerMoved(const QPointF* point)
{
    // A handler may change the areas: report from a copy of the changes.
    QList<std::pair<qint64, bool>> changes;
    for (Area& area : _areas) {
        const bool inside = point && area.rect.contains(*point);
        if (inside != area.inside) {
            area.inside = inside;
            changes.append({ area.tag, inside });
        }
    }
    // The stored states are already updated here, so a handler that calls pointerMoved() again
    // with the same point gets no second report.
    for (const auto& [tag, inside] : changes) {
        const Handler& handler = inside ? _entered : _exited;
        if (handler)
            handler(tag);
    }
}

bool TrackingAreas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _view.data()) {
        if (event->type() == QEvent::MouseMove) {
            const QPointF point = static_cast<QMouseEvent*>(event)->position();
            pointerMoved(&point);
        } else if (event->type() == QEvent::Leave) {
            // Without a point no rectangle counts as inside, so each one entered before reports
            // its exit.
            pointerMoved(nullptr);
        }
    }
    return false;
}

} // namespace platform
