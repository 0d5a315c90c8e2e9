// The nodes every graph is built from: pictures, constant colours, crops,
// affine transforms, edge clamps and the Porter-Duff compositions.
#pragma once

#include "platform/imaging/FilterImage.h"

namespace platform {

class ImageSourceNode : public FilterNode {
public:
    explicit ImageSourceNode(const QImage& image);
    QRectF extent() const override;
    void render(PixelBuffer& out) const override;

private:
    QImage _image; // 8-bit premultiplied ARGB, or 16-bit premultiplied RGBA for deeper pictures
};

class ConstantColorNode : public FilterNode {
public:
    explicit ConstantColorNode(const FilterColor& color);
    QRectF extent() const override { return FilterImage::infiniteRect(); }
    std::optional<QRectF> clampBox() const override { return QRectF(0, 0, 1, 1); }
    void render(PixelBuffer& out) const override;

private:
    Pixel _pixel;
};

class CropNode : public FilterNode {
public:
    CropNode(FilterImage input, const QRectF& rect);
    QRectF extent() const override { return _extent; }
    void render(PixelBuffer& out) const override;

private:
    FilterImage _input;
    QRectF _extent;
};

class TransformNode : public FilterNode {
public:
    TransformNode(FilterImage input, const AffineTransform& transform);
    QRectF extent() const override;
    void render(PixelBuffer& out) const override;

private:
    FilterImage _input;
    AffineTransform _transform;
    AffineTransform _inverse;
};

class ClampNode : public FilterNode {
public:
    explicit ClampNode(FilterImage input);
    QRectF extent() const override { return FilterImage::infiniteRect(); }
    std::optional<QRectF> clampBox() const override { return _input.extent(); }
    void render(PixelBuffer& out) const override;

private:
    FilterImage _input;
};

enum class Composition { SourceOver, SourceAtop };

class CompositeNode : public FilterNode {
public:
    CompositeNode(FilterImage image, FilterImage background, Composition composition);
    QRectF extent() const override;
    void render(PixelBuffer& out) const override;

private:
    FilterImage _image;
    FilterImage _background;
    Composition _composition;
};

// The bounding box of a rectangle under a transform; infinite stays infinite.
QRectF mappedRect(const AffineTransform& transform, const QRectF& rect);

} // namespace platform
