// A barcode picture kept as vector shapes: black bars and the human-readable
// text on a white ground, in points. Drawn through a painter it stays vector,
// so a printer or PDF gets sharp bars at any size.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

class QKBarcodeImage {
public:
    // A line of text on its baseline, placed by its centre, left or right end.
    struct Text {
        enum class Anchor { Center, Left, Right };
        QPointF anchorPoint;
        Anchor anchor;
        double fontSize;
        QString text;
    };

    QKBarcodeImage() = default;
    // moduleWidth: the narrowest bar or gap, in the picture's points.
    QKBarcodeImage(
        const QSizeF& size, std::vector<QRectF> bars, std::vector<Text> texts, double moduleWidth = 1);

    // A null picture stands for data that could not be encoded.
    bool isNull() const { return _size.isEmpty(); }
    QSizeF size() const { return _size; }
    double moduleWidth() const { return _moduleWidth; }
    // The picture's width in modules, quiet zones included.
    double moduleCount() const { return _size.width() / _moduleWidth; }
    const std::vector<QRectF>& bars() const { return _bars; }
    const std::vector<Text>& texts() const { return _texts; }

    // Draws the whole picture scaled into target. On a device of pixels each
    // module takes a whole number of pixels, the picture centred in target;
    // a target narrower than one pixel a module gets the picture scaled as it is.
    void draw(QPainter& painter, const QRectF& target) const;
    // A raster copy at the given pixels per point; a null image for a null picture.
    QImage toImage(double pixelsPerPoint) const;

private:
    // The target narrowed and moved so that each module covers whole device pixels.
    QRectF onWholePixels(const QPainter& painter, const QRectF& target) const;
    // The human-readable lines, in the picture's points.
    void drawTexts(QPainter& painter) const;

    QSizeF _size;
    double _moduleWidth = 1;
    std::vector<QRectF> _bars;
    std::vector<Text> _texts;
};
