/*
 * Paints a heads-up panel's background and, where the screen does not blend translucent windows,
 * cuts the window to the painted outline. paintEvent and shapeWindow both go through drawFrame, so
 * the picture and the window mask come from one geometry. Showing, resizing and collapsing work
 * the outline out again, and showing first drops the remembered answer about blending. A double
 * click changes nothing here: it posts a notification, and the state changes through setCollapsed.
 */
#include "labelora/inspector/HUDContentView.h"

#include "labelora/inspector/HUDImages.h"

#include "platform/appkit/ScreenCompositing.h"
#include "platform/foundation/NotificationCenter.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

const QString RBCollapseInspectorNotification = QStringLiteral("RBCollapseInspectorNotification");

HUDContentView::HUDContentView(QWidget* parent)
    : QWidget(parent)
{
    const auto load = [](const char* name) { return hudImage(QString::fromLatin1(name)); };
    _collapsedImage = load("HUDCollapsed");
    _topLeftImage = load("HUDTopLeft");
    _topLeftImage2 = load("HUDTopLeft2");
    _topCenterImage = load("HUDTopCenter");
    _topCenterImage2 = load("HUDTopCenter2");
    _topRightImage = load("HUDTopRight");
    _topRightImage2 = load("HUDTopRight2");
    _middleLeftImage = load("HUDMiddleLeft");
    _middleCenterImage = load("HUDMiddleCenter");
    _middleRightImage = load("HUDMiddleRight");
    _bottomLeftImage = load("HUDBottomLeft");
    _bottomCenterImage = load("HUDBottomCenter");
    _bottomRightImage = load("HUDBottomRight");
    setAttribute(Qt::WA_TranslucentBackground);
    update();
}

// The badge and the full frame have different outlines, so the window mask is renewed together
// with the picture.
void HUDContentView::setCollapsed(bool collapsed)
{
    _collapsed = collapsed;
    shapeWindow();
    update();
}

void HUDContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty = event->rect();
    // Without a compositing manager the window is shaped to the frame, and what
    // the frame leaves half clear lies on the window colour instead of black.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode overwrites, so the transparent fill really clears old pixels; with SourceOver it
    // would leave them as they were.
    painter.fillRect(dirty, screenBlends() ? QColor(Qt::transparent) : palette().color(QPalette::Window));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawFrame(painter, dirty);
}

void HUDContentView::drawFrame(QPainter& painter, const QRectF& dirty) const
{
    const double W = width();
    const double H = height();
    if (_collapsed) {
        compositeHUDImage(painter, _collapsedImage, QPointF(0, H));
        return;
    }
    const bool key = window() && window()->isActiveWindow();
    const QImage& topLeft = key ? _topLeftImage : _topLeftImage2;
    const QImage& topCenter = key ? _topCenterImage : _topCenterImage2;
    const QImage& topRight = key ? _topRightImage : _topRightImage2;
    const QSizeF TL = hudImageSize(topLeft);
    const QSizeF TR = hudImageSize(topRight);
    const QSizeF BL = hudImageSize(_bottomLeftImage);
    const QSizeF BR = hudImageSize(_bottomRightImage);
    // Pieces are given with y growing upwards from the bottom edge.
    const auto piece = [&](const QImage& image, double x, double y, double w, double h, double opacity) {
        // Turns the upward y into Qt's downward one: with H = 200, a piece at y = 0 and 20 high
        // gets its top at 180.
        const QRectF rect(x, H - y - h, w, h);
        if (rect.intersects(dirty))
            stretchHUDImage(painter, image, rect, opacity);
    };
    piece(topLeft, 0, H - TL.height(), TL.width(), TL.height(), 1.0);
    piece(topRight, W - TR.width(), H - TR.height(), TR.width(), TR.height(), 1.0);
    piece(_bottomLeftImage, 0, 0, BL.width(), BL.height(), lowerOpacity);
    piece(_bottomRightImage, W - BR.width(), 0, BR.width(), BR.height(), lowerOpacity);
    // The top corners set the column widths for the lower rows too, so bottom corners of another
    // width would leave gaps or overlaps. With W = 300 and corners 20 wide, 260 remain.
    const double innerWidth = W - TL.width() - TR.width();
    const double innerHeight = H - BL.height() - TL.height();
    piece(topCenter, TL.width(), H - TL.height(), innerWidth, TL.height(), 1.0);
    piece(_bottomCenterImage, TL.width(), 0, innerWidth, BL.height(), lowerOpacity);
    piece(_middleLeftImage, 0, BL.height(), TL.width(), innerHeight, lowerOpacity);
    piece(_middleRightImage, W - TR.width(), BL.height(), TR.width(), innerHeight, lowerOpacity);
    piece(_middleCenterImage, TL.width(), BL.height(), innerWidth, innerHeight, lowerOpacity);
}

bool HUDContentView::screenBlends()
{
    if (!_screenBlends)
        _screenBlends = platform::ScreenCompositing::translucentWindowsBlend();
    return *_screenBlends;
}

void HUDContentView::shapeWindow()
{
    QWidget* panel = window();
    // A view without a parent is its own window, and there is no panel to cut yet.
    if (!panel || panel == this || !panel->isWindow())
        return;
    if (screenBlends()) {
        // Clears the mask only if this view had set it.
        if (_shapedWindow)
            panel->clearMask();
        _shapedWindow = false;
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read for its mask.
        QPainter painter(&frame);
        drawFrame(painter, rect());
    }
    // The mask belongs to the window, so the region moves from this view's coordinates to the
    // panel's.
    const QRegion shape
        = QRegion(QBitmap::fromImage(frame.createAlphaMask())).translated(mapTo(panel, QPoint()));
    panel->setMask(shape);
    _shapedWindow = true;
}

void HUDContentView::showEvent(QShowEvent* event)
{
    // Must come before shapeWindow, which would otherwise reuse the answer from an earlier show.
    _screenBlends.reset();
    shapeWindow();
    QWidget::showEvent(event);
}

void HUDContentView::resizeEvent(QResizeEvent* event)
{
    shapeWindow();
    QWidget::resizeEvent(event);
}

void HUDContentView::mousePressEvent(QMouseEvent* event)
{
    // The window moves by its background.
    event->ignore();
}

void HUDContentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    platform::NotificationCenter::defaultCenter().postNotification(RBCollapseInspectorNotification, this);
}
