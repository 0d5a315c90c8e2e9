// The content view of a heads-up panel: a nine-piece frame drawn from named
// images (the top row in an active and an inactive form), or the collapsed
// badge alone; a double click asks for a collapse.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <optional>

extern const QString RBCollapseInspectorNotification; // "RBCollapseInspectorNotification"

class HUDContentView : public QWidget {
public:
    // The body and the lower pieces show the design through them this much.
    static constexpr double lowerOpacity = 0.953;

    // Loads the images and starts collapsed.
    explicit HUDContentView(QWidget* parent = nullptr);

    bool isCollapsed() const { return _collapsed; }
    void setCollapsed(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawFrame(QPainter& painter, const QRectF& dirty) const;
    bool screenBlends();
    // Without compositing the panel's window is cut to the frame's opaque part.
    void shapeWindow();

    QImage _collapsedImage;
    QImage _topLeftImage;
    QImage _topLeftImage2;
    QImage _topCenterImage;
    QImage _topCenterImage2;
    QImage _topRightImage;
    QImage _topRightImage2;
    QImage _middleLeftImage;
    QImage _middleCenterImage;
    QImage _middleRightImage;
    QImage _bottomLeftImage;
    QImage _bottomCenterImage;
    QImage _bottomRightImage;
    bool _collapsed = true;
    // Whether the screen blends the panel over what lies behind it; asked again on each show.
    std::optional<bool> _screenBlends;
    bool _shapedWindow = false;
};
