// Bitmaps of PICT pictures, drawn into the picture's frame.
#include "platform/graphics/PICTReading.h"

#include "platform/graphics/ImageWriting.h"

#include <QPainter>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace platform {

namespace {

// The size of files' header before the picture itself.
constexpr qsizetype kFileHeaderSize = 512;
// Frames and bitmaps larger than this are refused.
constexpr int kMaxSide = 8192;
// Tighter than the side limit alone: 8192 by 4096 just fits, 8192 by 8192 does not.
constexpr qint64 kMaxPixels = qint64(1) << 25;

// A rectangle in the picture's own coordinates, right and bottom exclusive. The origin may be
// anywhere, even negative, so it has to go through relativeTo before it addresses pixels.
struct Rect {
    int top = 0, left = 0, bottom = 0, right = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isDrawable() const
    {
        // Empty and inverted rectangles fail here too, so a caller that has checked may allocate
        // an image of this size.
        return width() > 0 && height() > 0 && width() <= kMaxSide && height() <= kMaxSide
            && qint64(width()) * height() <= kMaxPixels;
    }
    // With an origin at left 10, top 20, a rectangle at left 30, top 50 lands at (20, 30).
    QRectF relativeTo(const Rect& origin) const
    {
        return QRectF(left - origin.left, top - origin.top, width(), height());
    }
};

// Big-endian reading that never passes the end: past it, ok() turns false and values are 0.
class Reader {
public:
    // Holds a reference to the data, which must outlive the reader.
    Reader(const QByteArray& data, qsizetype position)
        : _data(data)
        , _position(position)
    {
        _ok = position <= data.size();
    }
    bool ok() const { return _ok; }
    qsizetype position() const { return _position; }
    // Compares with what remains instead of adding to the position, so a huge count cannot
    // overflow. Negative counts, which skipRegion can produce, are refused.
    bool has(qint64 count) const { return _ok && count >= 0 && count <= _data.size() - _position; }
    // A failure is final: the position stays and ok() remains false, so callers may read several
    // values and check once.
    void skip(qint64 count)
    {
        if (has(count))
            _position += qsizetype(count);
        else
            _ok = false;
    }
    quint8 u8() { return quint8(read(1)); }
    quint16 u16() { return quint16(read(2)); }
    quint32 u32() { return quint32(read(4)); }
    qint16 s16() { return qint16(u16()); }
    QByteArray bytes(qint64 count)
    {
        if (!has(count)) {
            _ok = false;
            return {};
        }
        const QByteArray result = _data.mid(_position, qsizetype(count));
        _position += qsizetype(count);
        return result;
    }
    Rect rect()
    {
        Rect r;
        r.top = s16();
        r.left = s16();
        r.bottom = s16();
        r.right = s16();
        return r;
    }
    void alignToWord(qsizetype start)
    {
        // Parity is counted from the start of the picture, not of the data.
        if ((_position - start) % 2 != 0)
            skip(1);
    }

private:
    quint32 read(int count)
    {
        if (!has(count)) {
            _ok = false;
            return 0;
        }
        quint32 value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | quint8(_data[_position + i]);
        _position += count;
        return value;
    }

    const QByteArray& _data;
    qsizetype _position;
    bool _ok = true;
};

// PackBits of items of unit bytes, to exactly length bytes; false when the data runs short.
bool unpackBits(const QByteArray& packed, qsizetype length, int unit, QByteArray& out)
{
    out.clear();
    out.reserve(length);
    qsizetype i = 0;
    while (out.size() < length && i < packed.size()) {
        // A signed control byte: n from 0 up copies n + 1 items, -1 to -127 repeats the next item
        // 1 - n times, and -128 does nothing. With one-byte items FE AA 02 80 00 2A becomes AA AA
        // AA 80 00 2A.
        const int n = qint8(packed[i++]);
        if (n >= 0) {
            const qsizetype count = qsizetype(n + 1) * unit;
            if (count > packed.size() - i)
                return false;
            out.append(packed.constData() + i, count);
            i += count;
        } else if (n != -128) {
            if (unit > packed.size() - i)
                return false;
            const QByteArray item = packed.mid(i, unit);
            i += unit;
            for (int k = 0; k < 1 - n; ++k)
                out.append(item);
        }
    }
    if (out.size() < length)
        return false;
    // The last run may go past the row's end.
    out.truncate(length);
    return true;
}

// One row of pixel data: packed with a byte count first, or plain when rows are short.
std::optional<QByteArray> readRow(Reader& in, int rowBytes, qsizetype length, bool packed, int unit)
{
    // Rows under 8 bytes are stored plain even in packed bitmaps. The full rowBytes are consumed,
    // padding included, so that the next row starts in the right place.
    if (!packed || rowBytes < 8) {
        QByteArray row = in.bytes(rowBytes);
        if (!in.ok() || row.size() < length)
            return std::nullopt;
        return row;
    }
    // The count itself takes two bytes for rows over 250 bytes, otherwise one. All counted bytes
    // are taken from the reader even if unpacking needs fewer, which keeps later rows in step.
    const int count = rowBytes > 250 ? in.u16() : in.u8();
    const QByteArray data = in.bytes(count);
    QByteArray row;
    if (!in.ok() || !unpackBits(data, length, unit, row))
        return std::nullopt;
    return row;
}

// The fields of a pixel map that decoding needs. The defaults describe a plain one-bit bitmap,
// which has no such header and fills in only its bounds.
struct PixMapHeader {
    Rect bounds;
    int packType = 0;
    int pixelSize = 1;
    int cmpCount = 1;
};

PixMapHeader readPixMap(Reader& in)
{
    // Expects the reader just after the row bytes. The skipped sizes matter as much as the fields
    // read, since everything that follows depends on the position.
    PixMapHeader header;
    header.bounds = in.rect();
    in.skip(2); // version
    header.packType = in.u16();
    in.skip(4 + 4 + 4 + 2); // pack size, resolutions, pixel type
    header.pixelSize = in.u16();
    header.cmpCount = in.u16();
    in.skip(2 + 4 + 4 + 4); // component size, plane bytes, table, reserved
    return header;
}

QRgb rgbOf16(quint16 r, quint16 g, quint16 b)
{
    // Keeps the high byte of each 16-bit component: 0xFFFF becomes 255, 0x8000 becomes 128.
    return qRgb(r >> 8, g >> 8, b >> 8);
}

void skipRegion(Reader& in)
{
    // The size includes its own two bytes, so 10 leaves 8 to skip. A size below 2 gives a negative
    // count and fails the reader.
    const int size = in.u16();
    in.skip(size - 2);
}

// The source and destination rectangles of a bitmap; its mode and clip region are passed over.
std::pair<Rect, Rect> readTransfer(Reader& in, bool region)
{
    const Rect src = in.rect();
    const Rect dst = in.rect();
    in.skip(2); // mode
    if (region)
        skipRegion(in);
    return { src, dst };
}

void drawInto(QImage& canvas, const Rect& frame, const QImage& bits, const Rect& bounds, const Rect& src,
    const Rect& dst)
{
    QPainter painter(&canvas);
    // The source is given in the bitmap's coordinates and the destination in the picture's, hence
    // the two origins. Differing sizes scale the bitmap.
    painter.drawImage(dst.relativeTo(frame), bits, src.relativeTo(bounds));
}

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn: 1 to 8 bits per pixel through a colour table.
bool readIndexedBits(Reader& in, bool packed, bool region, QImage& canvas, const Rect& frame)
{
    // The top bit announces a pixel map with a colour table; the low 14 bits are the row length.
    // 0x8050 means a pixel map with rows of 80 bytes.
    const quint16 rowBytesField = in.u16();
    const int rowBytes = rowBytesField & 0x3FFF;
    PixMapHeader header;
    std::array<QRgb, 256> palette {};
    palette.fill(qRgb(0, 0, 0));
    if (rowBytesField & 0x8000) {
        header = readPixMap(in);
        in.skip(4); // seed
        const quint16 flags = in.u16();
        // Stored as one less than the number of entries, so 255 means 256, the most the palette
        // holds.
        const int entries = in.u16() + 1;
        if (entries > 256)
            return false;
        for (int i = 0; i < entries; ++i) {
            const int value = in.u16() & 0xFF;
            const quint16 r = in.u16(), g = in.u16(), b = in.u16();
            // With the flag set the entry's place in the table is its index; otherwise its value
            // is, masked to a byte above to stay within the palette. The value is read either way
            // to keep the position right.
            palette[std::size_t((flags & 0x8000) ? i : value)] = rgbOf16(r, g, b);
        }
    } else {
        header.bounds = in.rect();
        // In a one-bit bitmap a clear bit is white and a set bit black.
        palette[0] = qRgb(255, 255, 255);
        palette[1] = qRgb(0, 0, 0);
    }
    const int depth = header.pixelSize;
    // These depths divide a byte evenly, so no pixel straddles two bytes.
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8)
        return false;
    const auto [src, dst] = readTransfer(in, region);
    const Rect& bounds = header.bounds;
    // One check covers all the header reads, since a short read gives zeros and marks the reader;
    // it has to come before the image is allocated.
    if (!in.ok() || !bounds.isDrawable())
        return false;
    const qsizetype length = (qsizetype(bounds.width()) * depth + 7) / 8;
    // Guarantees that the pixel loop stays inside each row. Ten pixels at 1 bit need (10 + 7) / 8
    // = 2 bytes.
    if (rowBytes < length)
        return false;

    QImage bits(bounds.width(), bounds.height(), QImage::Format_RGB32);
    const int mask = (1 << depth) - 1;
    for (int y = 0; y < bounds.height(); ++y) {
        const std::optional<QByteArray> row = readRow(in, rowBytes, rowBytes, packed, 1);
        if (!row)
            return false;
        auto* line = reinterpret_cast<QRgb*>(bits.scanLine(y));
        for (int x = 0; x < bounds.width(); ++x) {
            const qint64 bit = qint64(x) * depth;
            const int byte = quint8((*row)[qsizetype(bit / 8)]);
            // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 starts at bit 10:
            // byte 1, shift 8 - 2 - 2 = 4, mask 3.
            const int shift = 8 - depth - int(bit % 8);
            line[x] = palette[std::size_t((byte >> shift) & mask)];
        }
    }
    drawInto(canvas, frame, bits, bounds, src, dst);
    return true;
}

// DirectBitsRect, DirectBitsRgn: 16 or 32 bits per pixel.
bool readDirectBits(Reader& in, bool region, QImage& canvas, const Rect& frame)
{
    in.skip(4); // base address
    const int rowBytes = in.u16() & 0x3FFF;
    const PixMapHeader header = readPixMap(in);
    const auto [src, dst] = readTransfer(in, region);
    const Rect& bounds = header.bounds;
    const int depth = header.pixelSize;
    if (!in.ok() || !bounds.isDrawable() || (depth != 16 && depth != 32))
        return false;
    const int width = bounds.width();
    int packType = header.packType;
    // Type 0 stands for the depth's usual packing: by planes for 32 bits, by 16-bit units for 16.
    if (packType == 0)
        packType = depth == 32 ? 4 : 3;
    // Overrides the declared type, because rows this short are stored plain.
    if (rowBytes < 8)
        packType = 1;
    const int components = header.cmpCount == 4 ? 4 : 3;

    QImage bits(width, bounds.height(), QImage::Format_RGB32);
    for (int y = 0; y < bounds.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits.scanLine(y));
        std::optional<QByteArray> row;
        if (packType == 1) {
            // The required length makes readRow refuse rows too short for the width.
            row = readRow(in, rowBytes, qsizetype(width) * depth / 8, false, 1);
        } else if (packType == 2 && depth == 32) {
            // Three bytes per pixel without a byte count or padding, so the row length comes from
            // the width and not from rowBytes.
            QByteArray plain = in.bytes(qint64(width) * 3);
            if (in.ok())
                row = plain;
        } else if (packType == 3 && depth == 16) {
            // Runs here repeat whole two-byte pixels, hence the unit of 2.
            row = readRow(in, rowBytes, qsizetype(width) * 2, true, 2);
        } else if (packType == 4 && depth == 32) {
            row = readRow(in, rowBytes, qsizetype(width) * components, true, 1);
        } else {
            return false;
        }
        if (!row)
            return false;
        const auto byteAt = [&](qsizetype i) { return quint8((*row)[i]); };
        for (int x = 0; x < width; ++x) {
            if (depth == 16) {
                const int v = (byteAt(2 * x) << 8) | byteAt(2 * x + 1);
                // Repeats the top bits at the bottom so that the range is filled: 31 becomes 255
                // and 16 becomes 132, where a shift alone would stop at 248.
                const auto five = [](int c) { return (c << 3) | (c >> 2); };
                line[x] = qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
            } else if (packType == 1) {
                // The first of each pixel's four bytes is not a colour and is passed over.
                line[x] = qRgb(byteAt(4 * x + 1), byteAt(4 * x + 2), byteAt(4 * x + 3));
            } else if (packType == 2) {
                line[x] = qRgb(byteAt(3 * x), byteAt(3 * x + 1), byteAt(3 * x + 2));
            } else {
                // Planes of one row: (alpha,) red, green, blue; alpha is left out.
                const qsizetype red = qsizetype(components - 3) * width;
                // At width 10 with four components red starts at 10, green at 20 and blue at 30;
                // with three they start at 0, 10 and 20.
                line[x] = qRgb(byteAt(red + x), byteAt(red + width + x), byteAt(red + 2 * width + x));
            }
        }
    }
    drawInto(canvas, frame, bits, bounds, src, dst);
    return true;
}

// Passes over an opcode that draws no bitmap; false for one whose length is unknown.
bool skipOpcode(Reader& in, quint16 op, bool version2)
{
    // Each group below shares one way of finding its data length. A wrong length would make the
    // next opcode be read from the middle of data. Running out of data still returns true; the
    // loop in decodeAt then sees ok() turn false.
    const auto inRange = [op](int from, int to) { return op >= from && op <= to; };
    if (op == 0x00 || op == 0x1C || op == 0x1E || inRange(0x17, 0x19) || inRange(0x38, 0x3F)
        || inRange(0x48, 0x4F) || inRange(0x58, 0x5F) || inRange(0x78, 0x7F) || inRange(0x88, 0x8F)
        || inRange(0xB0, 0xCF) || inRange(0x8000, 0x80FF))
        return true;
    if (op == 0x01 || inRange(0x70, 0x77) || inRange(0x80, 0x87)) {
        skipRegion(in); // regions and polygons start with their size
        return true;
    }
    if (op == 0x02 || op == 0x09 || op == 0x0A || op == 0x10 || op == 0x20 || inRange(0x30, 0x37)
        || inRange(0x40, 0x47) || inRange(0x50, 0x57)) {
        in.skip(8);
        return true;
    }
    if (op == 0x03 || op == 0x05 || op == 0x08 || op == 0x0D || op == 0x15 || op == 0x16 || op == 0x23
        || op == 0xA0) {
        in.skip(2);
        return true;
    }
    if (op == 0x04) {
        in.skip(1);
        return true;
    }
    if (op == 0x11) {
        in.skip(version2 ? 2 : 1);
        return true;
    }
    if (op == 0x06 || op == 0x07 || op == 0x0B || op == 0x0C || op == 0x0E || op == 0x0F || op == 0x21
        || inRange(0x68, 0x6F)) {
        in.skip(4);
        return true;
    }
    if (op == 0x1A || op == 0x1B || op == 0x1D || op == 0x1F || op == 0x22) {
        in.skip(6);
        return true;
    }
    if (inRange(0x60, 0x67)) {
        in.skip(12);
        return true;
    }
    if (op == 0x28 || op == 0x29 || op == 0x2A || op == 0x2B) {
        // Text opcodes: a position or offset of 4, 2 or 1 bytes, then a length byte and that many
        // characters.
        in.skip(op == 0x28 ? 4 : op == 0x2B ? 2 : 1);
        in.skip(in.u8());
        return true;
    }
    if (inRange(0x24, 0x27) || inRange(0x2C, 0x2F) || inRange(0x92, 0x97) || inRange(0x9C, 0x9F)
        || inRange(0xA2, 0xAF)) {
        in.skip(in.u16());
        return true;
    }
    if (op == 0xA1) {
        // A two-byte field stands before the length.
        in.skip(2);
        in.skip(in.u16());
        return true;
    }
    if (inRange(0xD0, 0xFE) || op >= 0x8100) {
        // The length stays positive as a 64-bit count, so one beyond the data fails the reader
        // instead of moving backwards.
        in.skip(in.u32());
        return true;
    }
    if (inRange(0x0100, 0x7FFF)) {
        // The high byte counts two-byte words: 0x0C00 is followed by 24 bytes.
        in.skip((op >> 8) * 2);
        return true;
    }
    return false; // patterns of colour pixels
}

// Reads the header at start, then walks the opcodes, drawing bitmaps onto one canvas and skipping
// the rest. Returns a null image if the header does not fit or no bitmap was drawn.
QImage decodeAt(const QByteArray& data, qsizetype start)
{
    Reader in(data, start);
    in.skip(2); // size, of no use beyond 32 KB
    const Rect frame = in.rect();
    bool version2 = false;
    const quint16 version = in.u16();
    if (version == 0x1101) {
        // Version 1: one-byte opcodes follow.
    } else if (version == 0x0011 && in.u16() == 0x02FF) {
        version2 = true;
    } else {
        return {};
    }
    if (!in.ok() || !frame.isDrawable())
        return {};

    // The canvas covers the frame; whatever no bitmap reaches stays white.
    QImage canvas(frame.width(), frame.height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    bool drew = false;
    while (in.ok()) {
        // Version 2 opcodes begin on even offsets, while the data before them may have an odd
        // length.
        if (version2)
            in.alignToWord(start);
        const quint16 op = version2 ? in.u16() : in.u8();
        if (!in.ok() || op == 0x00FF)
            break;
        if (op == 0x90 || op == 0x91 || op == 0x98 || op == 0x99) {
            // From 0x98 on the rows are packed, and odd opcodes carry a region. A bitmap is drawn
            // only once completely read, so a broken one adds nothing, but it ends the walk; those
            // drawn earlier are kept.
            if (!readIndexedBits(in, op >= 0x98, op & 1, canvas, frame))
                break;
            drew = true;
        } else if (op == 0x9A || op == 0x9B) {
            if (!readDirectBits(in, op == 0x9B, canvas, frame))
                break;
            drew = true;
        } else if (!skipOpcode(in, op, version2)) {
            break;
        }
    }
    return drew ? canvas : QImage();
}

} // namespace

QImage imageFromPICTData(const QByteArray& data)
{
    // Files start with a header of their own; clipboard data does not.
    QImage image = decodeAt(data, 0);
    // A picture without bitmaps also comes back null and is tried again past the header. Data of
    // 512 bytes or less has nothing there to try.
    if (image.isNull() && data.size() > kFileHeaderSize)
        image = decodeAt(data, kFileHeaderSize);
    return image;
}

QByteArray tiffDataFromPICTData(const QByteArray& data)
{
    const QImage image = imageFromPICTData(data);
    // Empty when no bitmap could be read, so callers can test the result itself.
    return image.isNull() ? QByteArray() : TIFFRepresentation(image);
}

} // namespace platform
