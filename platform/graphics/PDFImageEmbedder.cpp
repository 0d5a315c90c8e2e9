// Image objects of a PDF, one per distinct picture.
#include "platform/graphics/PDFImageEmbedder.h"

#include "platform/graphics/PDFObjectWriter.h"

namespace platform {

// Names are remembered per pair of key and flag, so one picture drawn both with and without
// interpolation becomes two objects. The callback runs just for a new pair, which spares repeated
// draws the conversion to an image.
QByteArray PDFImageEmbedder::nameForImage(
    qint64 key, const std::function<QImage()>& image, bool interpolate, PDFObjectWriter& writer)
{
    const std::pair<qint64, bool> id { key, interpolate };
    if (const auto found = _names.constFind(id); found != _names.cend())
        return *found;
    const int object = writeImage(image(), interpolate, writer);
    // The count is read before the insert, so names run Im0, Im1 and so on; entries are never
    // removed, so no name comes twice.
    const QByteArray name = "Im" + QByteArray::number(_names.size());
    _names.insert(id, name);
    _entries += "/" + name + " " + QByteArray::number(object) + " 0 R";
    return name;
}

int PDFImageEmbedder::writeImage(const QImage& source, bool interpolate, PDFObjectWriter& writer) const
{
    // Both formats hold 32 bits a pixel, which the QRgb casts below rely on, and neither
    // premultiplies colour by alpha.
    const QImage image
        = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = std::max(1, image.width());
    const int height = std::max(1, image.height());
    // A first pass over the pixels settles the layout: one coloured pixel forces three bytes a
    // pixel, one alpha below 255 forces a mask.
    bool gray = true;
    bool transparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            gray = gray && qRed(line[x]) == qGreen(line[x]) && qGreen(line[x]) == qBlue(line[x]);
            transparent = transparent || qAlpha(line[x]) != 255;
        }
    }
    QByteArray samples, alpha;
    samples.reserve(qsizetype(width) * height * (gray ? 1 : 3));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (gray) {
                samples += char(qRed(line[x]));
            } else {
                samples += char(qRed(line[x]));
                samples += char(qGreen(line[x]));
                samples += char(qBlue(line[x]));
            }
            if (transparent)
                alpha += char(qAlpha(line[x]));
        }
    }
    // A null image leaves the loops without output, while the dictionary declares 1 by 1 pixel;
    // one black sample keeps data and size in step.
    if (image.isNull())
        samples = QByteArray(gray ? 1 : 3, '\0');
    const QByteArray size = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(width) + "/Height "
        + QByteArray::number(height) + "/BitsPerComponent 8" + (interpolate ? "/Interpolate true" : "");
    int mask = 0;
    // The mask goes first because the picture's dictionary needs its object number.
    if (transparent) {
        mask = writer.reserveObject();
        writer.writeStream(mask, size + "/ColorSpace/DeviceGray", alpha);
    }
    const int object = writer.reserveObject();
    writer.writeStream(object,
        size + (gray ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB")
            + (mask ? "/SMask " + QByteArray::number(mask) + " 0 R" : QByteArray()),
        samples);
    return object;
}

} // namespace platform
