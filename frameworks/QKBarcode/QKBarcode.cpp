/*
 * Turns a barcode ID and a data string into an image of bars and texts measured in points, using
 * the zint library. Setting the data string encodes at once: encode() maps the ID to a symbology,
 * lets zint lay out the symbol as vectors, and scales its rectangles and strings. An unknown ID or
 * a zint error yields a default-constructed image.
 */
#include "frameworks/QKBarcode/QKBarcode.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr double pointsPerInch = 72;
constexpr double pointsPerMillimetre = 72 / 25.4;

struct Symbology {
    int zint;
    // Postal codes: the module width and the full bar height, in points;
    // 0 for the linear codes, whose modules are 1 point.
    double module = 0;
    double fullBarHeight = 0;
};

// IDs outside 0 to 15 give nullopt. IDs 7 and 8 share one zint symbology, which takes its variant
// from the length of the data. The usps module is 72 / 44, about 1.64 points, as 22 bars and 22
// gaps fill an inch.
std::optional<Symbology> symbology(int barcodeID)
{
    // POSTNET and PLANET: about 22 bars per inch, a bar and a gap each a
    // module wide; full bars 1/8 inch.
    constexpr double usps = pointsPerInch / 44;
    switch (barcodeID) {
    case 0:
        return Symbology { BARCODE_CODE39 };
    case 1:
        return Symbology { BARCODE_CODE128 };
    case 2:
        return Symbology { BARCODE_EXCODE39 };
    case 3:
        return Symbology { BARCODE_C25INTER };
    case 4:
        return Symbology { BARCODE_C25IND };
    case 5:
        return Symbology { BARCODE_UPCA };
    case 6:
        return Symbology { BARCODE_UPCE };
    case 7:
        return Symbology { BARCODE_EANX };
    case 8:
        return Symbology { BARCODE_EANX };
    case 9:
        return Symbology { BARCODE_POSTNET, usps, pointsPerInch / 8 };
    case 10:
        return Symbology { BARCODE_MSI_PLESSEY };
    case 11:
        return Symbology { BARCODE_PLESSEY };
    case 12:
        return Symbology { BARCODE_CODABAR };
    case 13:
        return Symbology { BARCODE_RM4SCC, usps, 5.08 * pointsPerMillimetre };
    case 14:
        return Symbology { BARCODE_PLANET, usps, pointsPerInch / 8 };
    case 15:
        return Symbology { BARCODE_JAPANPOST, 0.6 * pointsPerMillimetre, 3.6 * pointsPerMillimetre };
    default:
        return std::nullopt;
    }
}

bool isCodabarGuard(QChar c)
{
    const QChar u = c.toUpper();
    return u == u'A' || u == u'B' || u == u'C' || u == u'D';
}

// Codabar needs its start and stop characters; data without them gets "A" at both ends.
QString withCodabarGuards(const QString& data)
{
    // The size check keeps a single letter from counting as both start and stop: "A" becomes
    // "AAA", and "123" becomes "A123A".
    if (data.size() >= 2 && isCodabarGuard(data.front()) && isCodabarGuard(data.back()))
        return data;
    return QStringLiteral("A") + data + QStringLiteral("A");
}

// Lets unique_ptr free the symbol, with its vector data, on every return path of encode().
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

QKBarcodeImage encode(int barcodeID, const QString& data)
{
    const std::optional<Symbology> s = symbology(barcodeID);
    if (!s)
        return {};
    const QByteArray text = (barcodeID == 12 ? withCodabarGuards(data) : data).toUtf8();
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = s->zint;
    symbol->input_mode = DATA_MODE;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    // Results below ZINT_ERROR are warnings and still leave a usable symbol. The order matters:
    // the vector output is built from the encoded symbol, and it is tested for null before it is
    // read below.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.constData()), text.size())
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return {};

    const zint_vector& v = *symbol->vector;
    // zint's vector output draws a module 2 units wide at scale 1.
    const double unitsPerModule = 2 * symbol->scale;
    double tallest = 0;
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        tallest = std::max<double>(tallest, r->height);
    // Also true when there are no rectangles; the height is a divisor below.
    if (!(tallest > 0))
        return {};
    // Linear codes use one factor both ways, 0.5 at scale 1, which keeps zint's proportions.
    // Postal codes have prescribed sizes, so width and height scale separately: a POSTNET module
    // becomes 1.64 points wide and the tallest bar 9 points high, with shorter bars in proportion.
    const double sx = (s->module > 0 ? s->module : 1) / unitsPerModule;
    const double sy = s->module > 0 ? s->fullBarHeight / tallest : sx;

    std::vector<QRectF> bars;
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        bars.emplace_back(r->x * sx, r->y * sy, r->width * sx, r->height * sy);
    std::vector<QKBarcodeImage::Text> texts;
    for (const zint_vector_string* t = v.strings; t; t = t->next) {
        const auto anchor = t->halign == 1 ? QKBarcodeImage::Text::Anchor::Left
            : t->halign == 2               ? QKBarcodeImage::Text::Anchor::Right
                                           : QKBarcodeImage::Text::Anchor::Center;
        // The font size follows the vertical factor. The text is copied into a QString, since
        // zint's memory is freed on return.
        texts.push_back({ QPointF(t->x * sx, t->y * sy), anchor, t->fsize * sy,
            QString::fromUtf8(reinterpret_cast<const char*>(t->text)) });
    }
    return QKBarcodeImage(QSizeF(v.width * sx, v.height * sy), std::move(bars), std::move(texts),
        s->module > 0 ? s->module : 1);
}

} // namespace

std::unique_ptr<QKBarcode> QKBarcode::barcodeWithBarcodeID(int barcodeID, const QString& dataString)
{
    auto barcode = std::make_unique<QKBarcode>(barcodeID);
    barcode->setDataString(dataString);
    return barcode;
}

void QKBarcode::setDataString(const QString& dataString)
{
    _dataString = dataString;
    // A failed encoding replaces the previous image too, so no bars of the old data remain.
    _image = encode(_barcodeID, dataString);
}
