// Colour operations of the suite: string forms, comparison, highlights and swatches.
#include "frameworks/RUDazizodazi/ColorExtensions.h"

#include "frameworks/RUDazizodazi/HexData.h"
#include "frameworks/RUDazizodazi/MersenneTwister.h"

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

using platform::Color;
using platform::ColorRef;

namespace {

// The component count of each space of the colour string form.
qsizetype componentCountOfSpace(const QString& name)
{
    // Alpha counts as a component in each of these spaces, so white has two: the grey level and
    // alpha.
    if (name == platform::CalibratedWhiteColorSpace || name == platform::DeviceWhiteColorSpace)
        return 2;
    if (name == platform::CalibratedRGBColorSpace || name == platform::DeviceRGBColorSpace)
        return 4;
    if (name == platform::DeviceCMYKColorSpace)
        return 5;
    // Matches no count read from a colour string, since the reader refuses negative counts;
    // unknown space names are thus rejected.
    return -1;
}

// A decimal count as the C library reads it: leading white space and a sign,
// digits up to the first other character, 0 without digits.
qint64 leadingInteger(const QString& text)
{
    // For example, " 4x" gives 4, "-3" gives -3 and "x4" gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    // The value is held at the largest int after every digit, so however long the text is, the
    // next multiplication by 10 stays within 64 bits.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min(value * 10 + (text[i].unicode() - '0'), qint64(std::numeric_limits<int>::max()));
    return negative ? -value : value;
}

// Passes a null colour through as null, so callers need only one test for both a missing colour
// and a failed conversion.
ColorRef calibratedRGB(const ColorRef& color)
{
    return color ? color->colorUsingColorSpaceName(platform::CalibratedRGBColorSpace) : nullptr;
}

ColorRef scaledRGB(const ColorRef& color, float factor)
{
    const ColorRef rgb = calibratedRGB(color);
    if (!rgb)
        return nullptr;
    // Results are handed on unclipped: a component of 0.9 scaled by 1.3 becomes about 1.17. Alpha
    // keeps its value.
    const double f = factor;
    return Color::colorWithCalibratedRed(
        rgb->redComponent() * f, rgb->greenComponent() * f, rgb->blueComponent() * f, rgb->alphaComponent());
}

// The byte of a component for "#RRGGBBAA": rounded half to even, kept to 0-255
// so that the text always has two digits a component.
int componentByte(double component)
{
    // With the default rounding mode 0.5 gives 127.5 and then 128, written as 80. NaN is sorted
    // out below before the conversion to int, which would be undefined for it.
    const double scaled = std::nearbyint(component * 255);
    return std::isnan(scaled) ? 0 : int(std::clamp(scaled, 0.0, 255.0));
}

// A box blur of the alpha channel, horizontally then vertically, radius r pixels.
void blurAlpha(QImage& image, int r)
{
    // Pixels are read as 32-bit values, so the image must be in a 32-bit ARGB format, as the one
    // from menuImageWithSize is.
    const int w = image.width();
    const int h = image.height();
    QList<int> alpha(qsizetype(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[qsizetype(y) * w + x] = qAlpha(line[x]);
    }
    // Averages along one direction; index maps a line and a place on it to the flat array, so the
    // same code serves rows and columns. Sums go to a separate list because later windows still
    // need the unblurred neighbours.
    const auto pass = [&](int length, int lines, auto index) {
        QList<int> out(alpha.size());
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length; ++i) {
                int sum = 0;
                for (int k = std::max(0, i - r); k <= std::min(length - 1, i + r); ++k)
                    sum += alpha[index(line, k)];
                // The divisor stays the full window even at the edges, so places outside the image
                // count as transparent: with r = 1, an edge pixel and its neighbour of 255 each
                // give 510 / 3 = 170.
                out[index(line, i)] = sum / (2 * r + 1);
            }
        }
        alpha = out;
    };
    pass(w, h, [w](int y, int x) { return qsizetype(y) * w + x; });
    pass(h, w, [w](int x, int y) { return qsizetype(y) * w + x; });
    // Black stays valid in a premultiplied format at whatever alpha, as its colour channels are 0.
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, alpha[qsizetype(y) * w + x]);
    }
}

} // namespace

QString varimelStringRepresentation(const ColorRef& color)
{
    if (!color)
        return {};
    // A named colour has to be converted because the reader accepts only the five component
    // spaces.
    const ColorRef written = color->colorSpaceName() == platform::NamedColorSpace
        ? color->colorUsingColorSpaceName(platform::DeviceRGBColorSpace)
        : color;
    if (!written)
        return {};
    QByteArray bytes;
    // Components are narrowed to float and stored high byte first, so the text is the same on
    // every machine: 0.5 and 1.0 become 3F000000 and 3F800000, followed by the count 2.
    for (const double component : written->components()) {
        const quint32 bits = qToBigEndian(std::bit_cast<quint32>(float(component)));
        bytes.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
    return written->colorSpaceName() + QLatin1Char(':') + hexString(bytes).toUpper() + QLatin1Char(':')
        + QString::number(written->numberOfComponents());
}

ColorRef colorWithVarimelStringRepresentation(const QString& string)
{
    const QStringList pieces = string.split(QLatin1Char(':'));
    if (pieces.size() < 3)
        return nullptr;
    bool ok = false;
    const QByteArray bytes = hexStringData(pieces[1], &ok);
    const qint64 count = leadingInteger(pieces[2]);
    // The count may be smaller than the data, and surplus bytes are ignored. The multiplication
    // cannot overflow, since leadingInteger stops at the largest int.
    if (!ok || count < 0 || count * 4 > bytes.size())
        return nullptr;
    QList<float> components;
    for (qint64 i = 0; i < count; ++i) {
        quint32 bits = 0;
        // Copied rather than read through a cast pointer, because the byte buffer promises no
        // alignment for 32-bit values.
        std::memcpy(&bits, bytes.constData() + i * 4, sizeof bits);
        components.append(std::bit_cast<float>(qFromBigEndian(bits)));
    }
    // A count of 0 gets this far but is refused here, since no space has zero components.
    return colorWithColorSpaceName(pieces[0], components.constData(), components.size());
}

ColorRef colorWithColorSpaceName(const QString& name, const float* components, qsizetype count)
{
    if (count != componentCountOfSpace(name) || !components)
        return nullptr;
    return Color::colorWithColorSpaceName(name, QList<double>(components, components + count));
}

QString rgbColorString(const ColorRef& color)
{
    const ColorRef rgb = calibratedRGB(color);
    if (!rgb)
        return {};
    return QString::asprintf("#%02X%02X%02X%02X", componentByte(rgb->redComponent()),
        componentByte(rgb->greenComponent()), componentByte(rgb->blueComponent()),
        componentByte(rgb->alphaComponent()));
}

ColorRef colorWithRGBColorString(const QString& string)
{
    // Including the "#", 7 characters hold three bytes and 9 hold four.
    if (string.isEmpty() || string[0] != QLatin1Char('#') || (string.size() != 7 && string.size() != 9))
        return nullptr;
    bool ok = false;
    const QByteArray bytes = hexStringData(string.mid(1), &ok);
    if (!ok || bytes.size() != (string.size() - 1) / 2) // white space among the digits
        return nullptr;
    // The cast to quint8 matters where char is signed: FF would otherwise read as -1 instead of
    // 255. 80 gives 128 / 255, about 0.502.
    const auto unit = [&](qsizetype i) { return double(float(quint8(bytes[i])) / 255.0f); };
    return Color::colorWithCalibratedRed(unit(0), unit(1), unit(2), bytes.size() == 4 ? unit(3) : 1.0);
}

platform::ComparisonResult compare(const ColorRef& color, const ColorRef& other)
{
    using platform::ComparisonResult;
    const ColorRef a = calibratedRGB(color);
    const ColorRef b = calibratedRGB(other);
    if (!a || !b) // a colour that cannot be converted orders first
        return !a && !b ? ComparisonResult::Same
            : !a        ? ComparisonResult::Ascending
                        : ComparisonResult::Descending;
    if (a->redComponent() == b->redComponent() && a->greenComponent() == b->greenComponent()
        && a->blueComponent() == b->blueComponent())
        return ComparisonResult::Same;
    const double difference = (a->redComponent() - b->redComponent())
        + (a->greenComponent() - b->greenComponent()) + (a->blueComponent() - b->blueComponent());
    return difference < 0 ? ComparisonResult::Ascending : ComparisonResult::Descending;
}

ColorRef lightHilight(const ColorRef& color)
{
    return scaledRGB(color, 1.3f);
}

ColorRef darkHilight(const ColorRef& color)
{
    return scaledRGB(color, 0.7f);
}

ColorRef darkGreenColor()
{
    return Color::colorWithCalibratedRed(48.0f / 255.0f, 161.0f / 255.0f, 20.0f / 255.0f, 1.0);
}

ColorRef randomRGBColor()
{
    // Drawn in separate statements because C++ leaves the evaluation order of call arguments open;
    // this way a given generator state leads to one colour. Each value is at least 0 and below 1.
    const double blue = genrand_real2();
    const double green = genrand_real2();
    const double red = genrand_real2();
    return Color::colorWithCalibratedRed(red, green, blue, 1.0);
}

QImage menuImageWithSize(const ColorRef& color, int controlSize, double scale)
{
    const int height = controlSize == 0 ? 14 : controlSize == 1 ? 13 : 12;
    // Rounded up so that no part of a point is lost: at scale 1.5 a height of 13 points needs 19.5
    // and gets 20 pixels.
    const QSize pixels(int(std::ceil(24 * scale)), int(std::ceil(height * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (color) {
        // The swatch is symmetric top to bottom, so its rectangle is the same in
        // y-up and y-down coordinates; the shadow falls 1.5 points downwards.
        const QRectF swatch(2, 2, 20, height - 4);
        QPainterPath path;
        path.addRoundedRect(swatch, swatch.height() / 2, swatch.height() / 2);

        // Taken while the image is still transparent. The painter's own scope below ends it before
        // blurAlpha touches the pixels.
        QImage shadow = image;
        {
            QPainter painter(&shadow);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            painter.fillPath(path.translated(0, 1.5), Qt::black);
        }
        blurAlpha(shadow, std::max(1, int(std::lround(scale))));

        QPainter painter(&image);
        painter.setOpacity(1.0 / 3.0); // the default shadow: black at one third
        // Drawn before the painter is scaled, since the shadow is already in device pixels and
        // would otherwise be enlarged twice.
        painter.drawImage(0, 0, shadow);
        painter.setOpacity(1.0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.fillPath(path, color->toQColor());
    }
    // Set only after drawing: a painter on an image with a pixel ratio applies that ratio itself,
    // on top of the explicit scale. A null colour yields an empty image of the same size.
    image.setDevicePixelRatio(scale);
    return image;
}
