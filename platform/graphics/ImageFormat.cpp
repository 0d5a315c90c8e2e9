// Signatures of the picture formats.
#include "platform/graphics/ImageFormat.h"

#include <QtEndian>

namespace platform {

namespace {

// The length is passed in because signatures may contain zero bytes, as "II*\0" does; checking the
// size first keeps short data from being read past its end.
bool startsWith(const QByteArray& data, const char* signature, qsizetype length)
{
    return data.size() >= length && std::equal(signature, signature + length, data.constData());
}

constexpr char dosEPS[] = "\xC5\xD0\xD3\xC6";

} // namespace

ImageFormat imageFormatOfData(const QByteArray& data)
{
    if (startsWith(data, "\xFF\xD8\xFF", 3))
        return ImageFormat::JPEG;
    if (startsWith(data, "\x89PNG\r\n\x1A\n", 8))
        return ImageFormat::PNG;
    // TIFF comes in two byte orders, little-endian "II" and big-endian "MM".
    if (startsWith(data, "II*\0", 4) || startsWith(data, "MM\0*", 4))
        return ImageFormat::TIFF;
    if (startsWith(data, "GIF87a", 6) || startsWith(data, "GIF89a", 6))
        return ImageFormat::GIF;
    if (startsWith(data, "BM", 2))
        return ImageFormat::BMP;
    // RIFF also holds other kinds of data, such as WAV sound, so the type at bytes 8 to 11
    // decides.
    if (data.size() >= 12 && startsWith(data, "RIFF", 4) && data.mid(8, 4) == "WEBP")
        return ImageFormat::WebP;
    if (startsWith(data, "8BPS", 4))
        return ImageFormat::PSD;
    if (startsWith(data, dosEPS, 4) || startsWith(data, "%!", 2))
        return ImageFormat::EPS;
    // A PDF header may follow some junk within the first kilobyte.
    if (data.left(1024).contains("%PDF-"))
        return ImageFormat::PDF;
    return ImageFormat::Unknown;
}

QByteArray postScriptOfEPS(const QByteArray& data)
{
    if (!startsWith(data, dosEPS, 4))
        return data;
    if (data.size() < 12)
        return {};
    // The section's offset is at byte 4 and its length at byte 8, hence the 12 bytes required
    // above.
    const quint32 offset = qFromLittleEndian<quint32>(data.constData() + 4);
    const quint32 length = qFromLittleEndian<quint32>(data.constData() + 8);
    // Subtracting after the offset is checked cannot wrap: with 100 bytes and offset 30, a length
    // of 80 exceeds the remaining 70.
    if (offset > static_cast<quint64>(data.size()) || length > static_cast<quint64>(data.size()) - offset)
        return {};
    return data.mid(offset, length);
}

} // namespace platform
