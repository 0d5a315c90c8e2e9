// RBBarcodeImage: the data, the barcode object and its picture, the sample
// data of each symbology, the merge field names and the archive keys.
#include "labelora/model/RBBarcodeImage.h"

#include "labelora/model/RBBarcodeImageRep.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/StringTable.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

const QString BarcodeTypeKey = QStringLiteral("BarcodeType");
const QString BarcodeDataSourceKey = QStringLiteral("BarcodeDataSource");
const QString BarcodeDataStringKey = QStringLiteral("BarcodeDataString");
const QString BarcodeABFieldIndexKey = QStringLiteral("BarcodeABFieldIndex");
const QString BarcodeImportFieldIndexKey = QStringLiteral("BarcodeImportFieldIndex");

// The raster copy that is the graphic's picture: two pixels a point, with the
// resolution that gives it the barcode's size in points.
constexpr double RasterPixelsPerPoint = 2;

QImage rasterOf(const QKBarcodeImage& picture)
{
    QImage raster = picture.toImage(RasterPixelsPerPoint);
    if (!raster.isNull()) {
        // The picture has 2 pixels a point, so the density has to say 144 dots an inch, or the
        // raster would report twice the barcode's size: 2 * 72 / 0.0254 is 5669.3, stored as 5669
        // dots a metre.
        const int dotsPerMeter = qRound(RasterPixelsPerPoint * 72 / 0.0254);
        raster.setDotsPerMeterX(dotsPerMeter);
        raster.setDotsPerMeterY(dotsPerMeter);
    }
    return raster;
}

// The stand-in raster of barcodes that are only drawn; one image for all of them.
QImage drawnOnlyRaster()
{
    static const QImage pixel = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return pixel;
}

std::optional<int> readInt(const QVariantMap& d, const QString& key)
{
    const std::optional<qint64> value = rbvalues::readInteger(d, key);
    if (!value)
        return std::nullopt;
    // Out-of-range numbers are pinned rather than wrapped: 3000000000 becomes 2147483647. A
    // missing value stays apart from 0.
    return static_cast<int>(
        std::clamp<qint64>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString digitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Compared by range instead of with QChar::isDigit(), which also accepts digits of other
        // scripts. "12345-6789" becomes "123456789".
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

} // namespace

RBBarcodeImage::RBBarcodeImage()
{
    setSpecialImageType(BarcodeImage);
}

// The type is set first because dummyDataString() and the encoding both depend on it. A type
// outside 0 to 15 has no sample, so the object starts without data, barcode object or picture.
RBBarcodeImage::RBBarcodeImage(int barcodeType)
    : RBBarcodeImage()
{
    _barcodeDataSource = TypedDataSource;
    _barcodeType = barcodeType;
    setBarcodeDataString(dummyDataString(barcodeType));
    _addressBookFieldIndex = 0;
    _importFieldIndex = 0;
}

std::shared_ptr<RBGraphic> RBBarcodeImage::newInstance() const
{
    return std::make_shared<RBBarcodeImage>();
}

// The object from RBImage::copy() has to be an RBBarcodeImage for the static_cast to hold. The
// drawn-only flag is not taken over, so the copy makes real rasters when its data change.
std::shared_ptr<RBGraphic> RBBarcodeImage::copy() const
{
    const std::shared_ptr<RBGraphic> g = RBImage::copy();
    auto* barcode = static_cast<RBBarcodeImage*>(g.get());
    const UnannouncedChanges unannounced(*barcode);
    // The encoded barcode and its pictures are taken over, not made again.
    barcode->_barcodeType = _barcodeType;
    barcode->_barcodeDataString = _barcodeDataString;
    barcode->_barcode = _barcode ? std::make_unique<QKBarcode>(*_barcode) : nullptr;
    barcode->_vectorPicture = _vectorPicture;
    barcode->_vectorPictureType = _vectorPictureType;
    const QImage raster = barcode->imageOfType(0);
    // The vectors may stand for the copy's raster only if both graphics hold the identical image
    // and the vectors already matched it here. Otherwise the key becomes 0 and picture() falls
    // back to the raster.
    const bool sameRaster = !raster.isNull() && raster.cacheKey() == imageOfType(0).cacheKey();
    barcode->_vectorPictureKey = sameRaster && _vectorPictureKey == raster.cacheKey() ? _vectorPictureKey : 0;
    barcode->setBarcodeDataSource(_barcodeDataSource);
    barcode->setAddressBookFieldIndex(_addressBookFieldIndex);
    barcode->setImportFieldIndex(_importFieldIndex);
    return g;
}

// Resetting the object forces a new one for the new type even when there are no data yet; then the
// next setBarcodeDataString() makes it. _vectorPictureType keeps the old type until that call,
// which lets undo restore picture and type together.
void RBBarcodeImage::setBarcodeType(int type)
{
    _barcodeType = type;
    _barcode.reset();
    if (_barcodeDataString)
        _barcode = QKBarcode::barcodeWithBarcodeID(type, *_barcodeDataString);
}

// The order matters: the old state is captured before any field changes, and hadData is worked out
// before the string is overwritten. Replacing "12345" with an empty string makes hadData false, so
// the empty string and the barcode object stay even if nothing can be drawn.
std::optional<QString> RBBarcodeImage::setBarcodeDataString(const std::optional<QString>& data)
{
    // The state to go back to, kept only when undo takes it.
    const std::optional<BarcodeState> before = registersUndo() ? std::optional(currentState()) : std::nullopt;
    // 1. Whether valid data is being replaced.
    const bool hadData = _barcodeDataString && data && !data->isEmpty();
    // 2.-3. No data: the barcode object and the picture stay.
    if (!data) {
        _barcodeDataString.reset();
        return std::nullopt;
    }
    // 4.-5. POSTNET keeps the digits alone.
    _barcodeDataString = _barcodeType == POSTNET ? digitsOnly(*data) : *data;
    // 6.-7. The barcode for the data, and its picture.
    if (_barcode)
        _barcode->setDataString(*_barcodeDataString);
    else
        _barcode = QKBarcode::barcodeWithBarcodeID(_barcodeType, *_barcodeDataString);
    const QKBarcodeImage& p = _barcode->barcodeImage();
    // 8. Data that cannot be encoded after valid data clear everything.
    if (hadData && p.isNull()) {
        // p refers into the barcode object and dangles once that is reset, so an empty picture is
        // passed on instead.
        _barcodeDataString.reset();
        _barcode.reset();
        storePicture(before, {});
        return std::nullopt;
    }
    // 9. The new picture; the very first data keep string and barcode even without one.
    storePicture(before, p);
    return _barcodeDataString;
}

RBBarcodeImage::BarcodeState RBBarcodeImage::currentState() const
{
    // The type is the one the picture was made with, not _barcodeType: after a switch from Code39
    // to EAN13, the next data change still records 0. The barcode object's data are kept apart
    // because setting no data empties _barcodeDataString but leaves the object as it was.
    return { _vectorPictureType, _barcodeDataString,
        _barcode ? std::optional(_barcode->dataString()) : std::nullopt, imageOfType(0), _vectorPicture };
}

void RBBarcodeImage::registerStateUndo(const BarcodeState& state)
{
    registerUndo([state](RBGraphic& g) { static_cast<RBBarcodeImage&>(g).restoreState(state); });
}

void RBBarcodeImage::storePicture(const std::optional<BarcodeState>& before, const QKBarcodeImage& vector)
{
    if (before)
        registerStateUndo(*before);
    storePictureFields(_drawnOnly && !vector.isNull() ? drawnOnlyRaster() : rasterOf(vector), vector);
}

void RBBarcodeImage::storePictureFields(const QImage& raster, const QKBarcodeImage& vector)
{
    setImage(raster, 0);
    _vectorPicture = vector;
    _vectorPictureType = _barcodeType;
    // The raster kept: a picture equal to the one shown may not replace it.
    _vectorPictureKey = imageOfType(0).cacheKey();
    didChange();
}

void RBBarcodeImage::restoreState(const BarcodeState& state)
{
    // Recording the current state first is what makes undo and redo alternate. The barcode object
    // is encoded again from its data, while raster and vectors are put back as saved.
    registerStateUndo(currentState());
    _barcodeType = state.type;
    _barcodeDataString = state.data;
    _barcode = state.barcodeData ? QKBarcode::barcodeWithBarcodeID(state.type, *state.barcodeData) : nullptr;
    storePictureFields(state.picture, state.vectorPicture);
}

platform::ImageRef RBBarcodeImage::picture() const
{
    const QImage raster = imageOfType(0);
    // The vectors count only while the raster is the one stored with them; a picture set by
    // another route has a different cacheKey and is left to the base class.
    if (raster.isNull() || _vectorPicture.isNull() || raster.cacheKey() != _vectorPictureKey)
        return RBImage::picture();
    auto image = std::make_shared<platform::Image>(_vectorPicture.size());
    image->addRepresentation(std::make_shared<RBBarcodeImageRep>(_vectorPicture));
    return image;
}

std::optional<QString> RBBarcodeImage::dummyDataString(int barcodeType)
{
    // Indexed by symbology number, so the order has to follow the enum: EAN13 is 7 and gets
    // "123456789012".
    static const std::array<const char*, 16> samples { "666205110038", "ABC123", "ABC123", "12345", "12345",
        "12345678901", "0123456", "123456789012", "1234567", "12345", "12345", "12345", "12345", "ABC123",
        "12345678901", "1234567" };
    if (barcodeType < 0 || barcodeType >= static_cast<int>(samples.size()))
        return std::nullopt;
    return QString::fromLatin1(samples[static_cast<std::size_t>(barcodeType)]);
}

QSizeF RBBarcodeImage::barcodeImageSize() const
{
    if (!_barcode)
        return {};
    const platform::ImageRef p = picture();
    return p ? p->size() : QSizeF();
}

bool RBBarcodeImage::isValidBarcode() const
{
    return _barcode && !_barcode->barcodeImage().isNull();
}

bool RBBarcodeImage::isPostalBarcode() const
{
    return _barcodeType == POSTNET || _barcodeType == RoyalMail || _barcodeType == PLANET
        || _barcodeType == JapanPost;
}

bool RBBarcodeImage::encodesDigitsOnly() const
{
    switch (_barcodeType) {
    case Interleaved2of5:
    case Industrial2of5:
    case UPCA:
    case UPCE:
    case EAN13:
    case EAN8:
    case POSTNET:
    case ModifiedPlessey:
    case PLANET:
        return true;
    default:
        return false;
    }
}

bool RBBarcodeImage::fitsWidth(double width) const
{
    if (!isValidBarcode())
        return false;
    const QKBarcodeImage& picture = _barcode->barcodeImage();
    // With 100 modules whose own width is 1, a drawing 60 wide gives 0.6 each and passes, while 50
    // gives 0.5, under 0.54, and fails. A picture with modules narrower than 0.54 only has to keep
    // its own width.
    return width / picture.moduleCount() >= std::min(MinimumModuleWidth, picture.moduleWidth());
}

void RBBarcodeImage::setBarcodeDataSource(int source)
{
    if (source == _barcodeDataSource)
        return;
    // Undo calls this setter again, which registers the opposite step for redo. Setting an equal
    // value returns earlier, so it leaves no empty step.
    registerUndo([old = _barcodeDataSource](
                     RBGraphic& g) { static_cast<RBBarcodeImage&>(g).setBarcodeDataSource(old); });
    _barcodeDataSource = source;
    didChange();
}

void RBBarcodeImage::setImportFieldIndex(qint64 index)
{
    if (index == _importFieldIndex)
        return;
    registerUndo([old = _importFieldIndex](
                     RBGraphic& g) { static_cast<RBBarcodeImage&>(g).setImportFieldIndex(old); });
    _importFieldIndex = index;
    didChange();
}

void RBBarcodeImage::setAddressBookFieldIndex(qint64 index)
{
    if (index == _addressBookFieldIndex)
        return;
    registerUndo([old = _addressBookFieldIndex](
                     RBGraphic& g) { static_cast<RBBarcodeImage&>(g).setAddressBookFieldIndex(old); });
    _addressBookFieldIndex = index;
    didChange();
}

QString RBBarcodeImage::importFieldStr(qint64 index)
{
    if (index < 0 || index >= importFieldCount)
        return {};
    // The table counts from 1: index 0 reads "Import.1" and 19 reads "Import.20".
    return platform::localizedString(
        QStringLiteral("Import.%1").arg(index + 1), QStringLiteral("FieldStrings"));
}

QString RBBarcodeImage::addressBookFieldStr(qint64 index)
{
    static const std::array<const char*, addressBookFieldCount> keys { "Code", "Code.1", "Code.2",
        "Code.home", "Code.work" };
    if (index < 0 || index >= addressBookFieldCount)
        return {};
    return platform::localizedString(
        QString::fromLatin1(keys[static_cast<std::size_t>(index)]), QStringLiteral("FieldStrings"));
}

QVariantMap RBBarcodeImage::propertyListRepresentation() const
{
    QVariantMap d = RBImage::propertyListRepresentation();
    d.insert(BarcodeTypeKey, qint64(_barcodeType));
    d.insert(BarcodeDataSourceKey, qint64(_barcodeDataSource));
    if (_barcodeDataString)
        d.insert(BarcodeDataStringKey, *_barcodeDataString);
    d.insert(BarcodeABFieldIndexKey, _addressBookFieldIndex);
    d.insert(BarcodeImportFieldIndexKey, _importFieldIndex);
    return d;
}

void RBBarcodeImage::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    RBImage::loadPropertyListRepresentation(dictionary);
    // The type comes first: the data are encoded for it.
    if (const std::optional<int> type = readInt(dictionary, BarcodeTypeKey))
        _barcodeType = *type;
    if (const std::optional<int> source = readInt(dictionary, BarcodeDataSourceKey))
        _barcodeDataSource = *source;
    if (const std::optional<QString> data = rbvalues::readString(dictionary, BarcodeDataStringKey))
        setBarcodeDataString(*data);
    // Source and indexes are written straight to the fields, without undo or didChange(). An index
    // out of range is kept; only its name comes back empty.
    if (const std::optional<qint64> index = rbvalues::readInteger(dictionary, BarcodeABFieldIndexKey))
        _addressBookFieldIndex = *index;
    if (const std::optional<qint64> index = rbvalues::readInteger(dictionary, BarcodeImportFieldIndexKey))
        _importFieldIndex = *index;
}
