// A barcode of one symbology and its data, encoded by libzint. Symbology
// numbers: 0 Code 39, 1 Code 128, 2 Code 39 extended, 3 Interleaved 2 of 5,
// 4 Industrial 2 of 5, 5 UPC-A, 6 UPC-E, 7 EAN-13, 8 EAN-8, 9 POSTNET,
// 10 Modified Plessey, 11 Modified Plessey hexadecimal, 12 Codabar, 13 Royal
// Mail, 14 PLANET, 15 Japan Post.
#pragma once

#include "frameworks/QKBarcode/QKBarcodeImage.h"

#include <QString>

#include <memory>

class QKBarcode {
public:
    explicit QKBarcode(int barcodeID)
        : _barcodeID(barcodeID)
    {
    }
    static std::unique_ptr<QKBarcode> barcodeWithBarcodeID(int barcodeID, const QString& dataString);

    int barcodeID() const { return _barcodeID; }
    QString dataString() const { return _dataString; }
    // Encodes the new data.
    void setDataString(const QString& dataString);
    // The picture at its natural size: 1-point modules for the linear codes,
    // the nominal size for the postal ones; null when the data cannot be
    // encoded or the symbology number is unknown.
    const QKBarcodeImage& barcodeImage() const { return _image; }

private:
    int _barcodeID;
    QString _dataString;
    QKBarcodeImage _image;
};
