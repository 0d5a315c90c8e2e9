// The pictures of a PDF: each image once, as an image object (with a soft
// mask for its transparency), referred to by name from every page.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>

#include <functional>
#include <utility>

namespace platform {

class PDFObjectWriter;

class PDFImageEmbedder {
public:
    // The name of the image known by key (a cache key), written on first use.
    QByteArray nameForImage(
        qint64 key, const std::function<QImage()>& image, bool interpolate, PDFObjectWriter& writer);
    // The entries of the resources' /XObject dictionary.
    QByteArray resourceEntries() const { return _entries; }

private:
    int writeImage(const QImage& image, bool interpolate, PDFObjectWriter& writer) const;

    QHash<std::pair<qint64, bool>, QByteArray> _names;
    QByteArray _entries;
};

} // namespace platform
