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
    QKBarcodeImage(const QSizeF& size, std::vector<QRectF> bars, std::vector<Text> texts);

    // A null picture stands for data that could not be encoded.
    bool isNull() const { return _size.isEmpty(); }
    QSizeF size() const { return _size; }
    const std::vector<QRectF>& bars() const { return _bars; }
    const std::vector<Text>& texts() const { return _texts; }

    // Draws the whole picture scaled into target.
    void draw(QPainter& painter, const QRectF& target) const;
    // A raster copy at the given pixels per point; a null image for a null picture.
    QImage toImage(double pixelsPerPoint) const;

private:
    // The human-readable lines, in the picture's points.
    void drawTexts(QPainter& painter) const;

    QSizeF _size;
    std::vector<QRectF> _bars;
    std::vector<Text> _texts;
};
