// Cursors by name and the cursor rectangles a view installs: the view lists
// rectangles with their cursors and the cursor follows the pointer over them.
#pragma once

#include <QCursor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace platform {

struct Cursor {
    QString name;
    QCursor cursor;

    static Cursor arrow();
    static Cursor iBeam();
    static Cursor openHand();
    static Cursor closedHand();
    // The named image of the shared resources with its hot spot in points; the
    // arrow's shape, under the same name, when there is no such image.
    static Cursor fromImage(const QString& imageName, const QPointF& hotSpot);
};

class CursorRects {
public:
    struct Entry {
        QRectF rect;
        Cursor cursor;
    };

    void clear() { _entries.clear(); }
    // Empty rectangles are not installed.
    void add(const QRectF& rect, const Cursor& cursor);
    const QList<Entry>& entries() const { return _entries; }
    // Of the rectangles holding the point, the smallest wins, and among equal
    // ones the one added last; none when no rectangle holds it.
    std::optional<Cursor> cursorAt(const QPointF& point) const;

private:
    QList<Entry> _entries;
};

} // namespace platform
