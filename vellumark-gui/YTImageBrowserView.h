// The graphics grid of the kit browser: the platform's image browser whose
// presses on an item start a drag of the selected images once the mouse has
// moved more than 4 points, and whose copy puts them on the clipboard.
#pragma once

#include "platform/appkit/ImageBrowserView.h"
#include "platform/appkit/Responder.h"

#include <QImage>
#include <QPointF>

#include <optional>

class YTVellumarkController;

class YTImageBrowserView : public platform::ImageBrowserView, public platform::Responder {
public:
    explicit YTImageBrowserView(QWidget* parent = nullptr);

    // Not owned.
    void setController(YTVellumarkController* controller) { _controller = controller; }

    void copy();
    // Cut and paste are refused; everything else (copy included) is allowed.
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;

    // The badge for a drag of count images: the bundle badge for its number
    // of digits with the count on it; a null image below 2.
    static QString dragBadgeNameForCount(qint64 count);
    static QImage dragBadgeWithCount(qint64 count);
    // The drag image for the item under the press: its thumbnail at the
    // cell's width, with the badge when several travel, at half opacity.
    QImage dragImageForItem(qsizetype index, qsizetype count);
    // Starts the drag for a press at that point (viewport coordinates).
    void startDrag(const QPointF& pressPoint);

    // Beyond this many points in either direction a press becomes a drag.
    static constexpr double dragThreshold = 4.0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    YTVellumarkController* _controller = nullptr;
    // The last plain press, until it starts a drag or is ruled out.
    std::optional<QPointF> _mouseDownEvent;
};
