// The barcode graphic: an image graphic whose picture is a barcode of one of
// sixteen symbologies, made from its data by QKBarcode and renewed whenever
// the data change. It also keeps where a merge takes the data from.
#pragma once

#include "labelora/model/RBImage.h"

#include "frameworks/QKBarcode/QKBarcode.h"

#include <memory>
#include <optional>

class RBBarcodeImage : public RBImage {
public:
    // Symbology numbers, as QKBarcode takes them.
    enum : int {
        Code39 = 0,
        Code128 = 1,
        Code39Extended = 2,
        Interleaved2of5 = 3,
        Industrial2of5 = 4,
        UPCA = 5,
        UPCE = 6,
        EAN13 = 7,
        EAN8 = 8,
        POSTNET = 9,
        ModifiedPlessey = 10,
        ModifiedPlesseyHex = 11,
        Codabar = 12,
        RoyalMail = 13,
        PLANET = 14,
        JapanPost = 15,
    };
    // Where a merge takes the data from.
    enum : int { TypedDataSource = 0, ImportFieldDataSource = 1, AddressBookFieldDataSource = 2 };

    // Without type and data, as the factory makes a graphic to load.
    RBBarcodeImage();
    // A barcode of the type showing the type's sample data.
    explicit RBBarcodeImage(int barcodeType);

    QString graphicType() const override { return QStringLiteral("RBBarcodeImage"); }
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;
    // The barcode as vector data, so that it prints sharp at any size.
    platform::ImageRef picture() const override;
    // A copy made only to be drawn (a record's barcode in output) draws from
    // its vectors alone: its raster is a stand-in of one pixel rather than
    // the barcode made again as pixels each time its data change.
    void setDrawnOnly(bool drawnOnly) { _drawnOnly = drawnOnly; }
    // A picture change is undone with the data it shows.
    bool shouldUndoImageChanges() const override { return false; }

    int barcodeType() const { return _barcodeType; }
    // Makes a new barcode object for the data; the picture changes only at
    // the next setBarcodeDataString().
    void setBarcodeType(int type);
    int barcodeDataSource() const { return _barcodeDataSource; }
    // Undoable, as are the two field indexes.
    void setBarcodeDataSource(int source);
    std::optional<QString> barcodeDataString() const { return _barcodeDataString; }
    // Stores the data (digits only for POSTNET) and renews the picture; answers
    // the data now stored. Data that cannot be encoded after valid data clear
    // data, barcode and picture. Undo restores the data with the picture.
    std::optional<QString> setBarcodeDataString(const std::optional<QString>& data);
    std::optional<QString> dummyDataString() const { return dummyDataString(_barcodeType); }
    // The sample data a new barcode of the type starts with; none for an unknown type.
    static std::optional<QString> dummyDataString(int barcodeType);
    // The size of the picture; zero without a barcode object.
    QSizeF barcodeImageSize() const;
    bool isValidBarcode() const;
    // POSTNET, Royal Mail, PLANET and Japan Post: printed at their fixed bar pitch.
    bool isPostalBarcode() const;
    // Symbologies that encode digits alone.
    bool encodesDigitsOnly() const;
    // Whether the barcode's modules keep a printable width when its picture is
    // drawn this wide.
    bool fitsWidth(double width) const;
    // The narrowest module a printer and a scanner still resolve (7.5 mil).
    static constexpr double MinimumModuleWidth = 0.54;

    qint64 importFieldIndex() const { return _importFieldIndex; }
    void setImportFieldIndex(qint64 index);
    qint64 addressBookFieldIndex() const { return _addressBookFieldIndex; }
    void setAddressBookFieldIndex(qint64 index);
    // The names of the fields feeding the barcode, from the table "FieldStrings";
    // empty for an index outside 0 to 19 and 0 to 4.
    QString importFieldStr() const { return importFieldStr(_importFieldIndex); }
    QString addressBookFieldStr() const { return addressBookFieldStr(_addressBookFieldIndex); }
    static QString importFieldStr(qint64 index);
    static QString addressBookFieldStr(qint64 index);
    static constexpr qint64 importFieldCount = 20;
    static constexpr qint64 addressBookFieldCount = 5;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;

private:
    // What a data change replaces, kept for its undo: the data with the
    // picture and the type the picture was made with.
    struct BarcodeState {
        int type;
        std::optional<QString> data;
        std::optional<QString> barcodeData; // the barcode object's; none without one
        QImage picture;
        QKBarcodeImage vectorPicture;
    };
    BarcodeState currentState() const;
    void registerStateUndo(const BarcodeState& state);
    void restoreState(const BarcodeState& state);
    // Registers the return to before for undo (when there is one), then shows the picture.
    void storePicture(const std::optional<BarcodeState>& before, const QKBarcodeImage& vector);
    // Stores the picture (which drops the processed one) and posts the change.
    void storePictureFields(const QImage& raster, const QKBarcodeImage& vector);

    std::unique_ptr<QKBarcode> _barcode;
    int _barcodeType = Code39;
    int _barcodeDataSource = TypedDataSource;
    std::optional<QString> _barcodeDataString;
    qint64 _addressBookFieldIndex = 0;
    qint64 _importFieldIndex = 0;
    // The barcode picture as vectors, and the raster of it that is the graphic's picture.
    QKBarcodeImage _vectorPicture;
    int _vectorPictureType = Code39;
    qint64 _vectorPictureKey = 0;
    bool _drawnOnly = false;
};
