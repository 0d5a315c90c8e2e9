// A picture with representations (bitmaps, PDF, EPS), a size in points and
// the encoded data it was made from, kept so that it can be written again.
// Formats are told by content: PDF and EPS become vector representations,
// Photoshop data the flattened bitmap converted by ImageMagick, the rest a
// bitmap of at most 100 megapixels.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/ImageFormat.h"
#include "platform/graphics/ImageRep.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <memory>
#include <vector>

class QPainter;

namespace platform {

class Image {
public:
    // An empty picture of the size.
    explicit Image(QSizeF size = {});

    // Null with an error when the data make no picture.
    static std::shared_ptr<Image> imageWithData(const QByteArray& data, Error* error = nullptr);
    // The same for a file's contents; the error names the file.
    static std::shared_ptr<Image> imageWithContentsOfFile(const QString& path, Error* error = nullptr);
    // A picture of one bitmap, sized by its resolution.
    static std::shared_ptr<Image> imageWithBitmap(const QImage& bitmap);

    // A picture with the same representations, data and size.
    std::shared_ptr<Image> copy() const;

    QSizeF size() const { return _size; }
    // The size the picture draws at; representations keep theirs.
    void setSize(QSizeF size) { _size = size; }

    const std::vector<std::shared_ptr<const ImageRep>>& representations() const { return _representations; }
    void addRepresentation(std::shared_ptr<const ImageRep> representation);
    void removeRepresentations() { _representations.clear(); }
    // Null when there is none.
    std::shared_ptr<const ImageRep> firstRepresentation() const;
    const BitmapImageRep* firstBitmapRepresentation() const;
    bool isVector() const;

    // The encoded data the picture was read from (empty for a picture made in memory),
    // and the format they are in.
    const QByteArray& data() const { return _data; }
    ImageFormat format() const { return imageFormatOfData(_data); }
    bool isDataRetained() const { return _dataRetained; }
    void setDataRetained(bool retained) { _dataRetained = retained; }

    // The first representation as a bitmap: a bitmap's own pixels when pixels is empty;
    // vector data rendered at one pixel a point unless pixels says otherwise.
    QImage bitmap(QSize pixels = {}) const;
    // Draws source (in points of the picture's size; all of it when null) into destination at the
    // opacity. Vector data draw as vectors when the painter does not paint on the screen and
    // the opacity is 1; otherwise they are rasterised at the destination's device pixels.
    void drawInRect(QPainter& painter, const QRectF& destination, const QRectF& source = {},
        double fraction = 1, bool toScreen = true) const;

private:
    QSizeF _size;
    std::vector<std::shared_ptr<const ImageRep>> _representations;
    QByteArray _data;
    bool _dataRetained = false;
};

using ImageRef = std::shared_ptr<Image>;

} // namespace platform
