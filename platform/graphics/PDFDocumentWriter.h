// A paint device that writes a PDF file page by page: what is painted on a
// page becomes its content as soon as the next page starts, so memory stays
// the same however many pages there are; fonts, pictures, shadings and
// transparencies go into one set of resources that every page shares.
// Device units are 1/resolution of an inch, y downwards.
#pragma once

#include "platform/graphics/PDFFontEmbedder.h"
#include "platform/graphics/PDFImageEmbedder.h"
#include "platform/graphics/PDFObjectWriter.h"
#include "platform/graphics/PDFShadings.h"

#include <QPaintDevice>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace platform {

class PDFPaintEngine;

class PDFDocumentWriter : public QPaintDevice {
public:
    // pageSize in points.
    PDFDocumentWriter(QIODevice& device, const QSizeF& pageSize, int resolution, const QString& title = {});
    ~PDFDocumentWriter() override;
    PDFDocumentWriter(const PDFDocumentWriter&) = delete;
    PDFDocumentWriter& operator=(const PDFDocumentWriter&) = delete;

    QPaintEngine* paintEngine() const override;

    // Ends the page painted so far and starts the next.
    bool newPage();
    // Ends the last page and writes the rest of the file; false when a
    // write failed. Nothing may be painted afterwards.
    bool finish();

    int resolution() const { return _resolution; }

    // For the engine.
    PDFObjectWriter& objects() { return _objects; }
    PDFFontEmbedder& fonts() { return _fonts; }
    PDFImageEmbedder& images() { return _images; }
    PDFShadings& shadings() { return _shadings; }
    // The name of the transparency state with these fill and stroke alphas.
    QByteArray alphaStateName(double fillAlpha, double strokeAlpha);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    void endPage();

    PDFObjectWriter _objects;
    PDFFontEmbedder _fonts;
    PDFImageEmbedder _images;
    PDFShadings _shadings;
    QByteArray _alphaStates;
    QHash<QByteArray, QByteArray> _alphaNames;
    QSizeF _pageSize;
    int _resolution;
    QString _title;
    int _resourcesObject = 0;
    std::vector<int> _pageObjects;
    std::unique_ptr<PDFPaintEngine> _engine;
    bool _finished = false;
};

} // namespace platform
