// A representation of a picture: a bitmap, or vector data (PDF, EPS). Sizes
// are in points; a bitmap's comes from its resolution (72 dpi when it has none).
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace platform {

class ImageRep {
public:
    enum class Kind { Bitmap, PDF, EPS };

    virtual ~ImageRep() = default;
    virtual Kind kind() const = 0;
    virtual QSizeF size() const = 0;
    // The pixels of a bitmap; 0 x 0 for vector data.
    virtual QSize pixelSize() const { return {}; }
    // The picture as a bitmap of the pixel size (its own pixels for a bitmap when empty).
    virtual QImage bitmap(QSize pixels = {}) const = 0;
    // Draws the whole picture into the rectangle; vector data draw as vectors.
    virtual void drawInRect(QPainter& painter, const QRectF& rect) const = 0;
    // Whether drawInRect marks nothing outside the rectangle, so that the
    // whole picture needs no clip.
    virtual bool drawsInsideRect() const { return false; }
};

class BitmapImageRep : public ImageRep {
public:
    explicit BitmapImageRep(QImage image);

    Kind kind() const override { return Kind::Bitmap; }
    QSizeF size() const override;
    QSize pixelSize() const override { return _image.size(); }
    QImage bitmap(QSize pixels = {}) const override;
    void drawInRect(QPainter& painter, const QRectF& rect) const override;

    const QImage& image() const { return _image; }

private:
    QImage _image;
};

} // namespace platform
