// Rectangles of a view that report when the pointer comes into them and goes
// out of them: each gets a tag, and the owner is told the tag on entering
// and on leaving. The view tracks the pointer while any rectangle is set.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace platform {

class TrackingAreas : public QObject {
public:
    using Handler = std::function<void(qint64 tag)>;

    TrackingAreas(QWidget* view, Handler entered, Handler exited);
    ~TrackingAreas() override;

    // A rectangle in the view's coordinates, not assumed inside; answers its tag.
    qint64 addTrackingRect(const QRectF& rect);
    // Leaving a rectangle while it is removed reports nothing.
    void removeTrackingRect(qint64 tag);
    qint64 count() const { return _areas.size(); }
    // The pointer moved to the point (view coordinates), or left the view when null.
    void pointerMoved(const QPointF* point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Area {
        qint64 tag = 0;
        QRectF rect;
        bool inside = false;
    };

    QPointer<QWidget> _view;
    Handler _entered;
    Handler _exited;
    QList<Area> _areas;
    qint64 _nextTag = 1;
};

} // namespace platform
