// An image that always draws with a small drop shadow: blur radius 2, one
// point below, in the default shadow colour (black at one third).
#pragma once

#include <QImage>
#include <QPointF>

class QPainter;

class LWShadowImage {
public:
    LWShadowImage() = default;
    explicit LWShadowImage(QImage image);

    const QImage& image() const { return _image; }
    bool isNull() const { return _image.isNull(); }
    // Draws the shadow and then the image with its top left corner at the point.
    void drawAtPoint(QPainter& painter, const QPointF& point) const;

    static constexpr int blurRadius = 2;

private:
    QImage _image;
    QImage _shadow; // the blurred silhouette, blurRadius larger on each side
};
