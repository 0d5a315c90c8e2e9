// The paint engine of a PDFDocumentWriter: turns painter state and drawing
// into the page's content operators. Paths are written in device units
// without a transform of their own; the clip stands in one saved state that
// is replaced only when it changes; colours, line styles and transparency
// are written only when they change; glyph runs become text in embedded
// fonts (positions corrected only where they differ from the advances), and
// a clip to text is the text itself.
#pragma once

#include "platform/graphics/GlyphRunEngine.h"
#include "platform/graphics/PDFContentStream.h"

#include <QBrush>
#include <QPen>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class PDFDocumentWriter;

class PDFPaintEngine : public GlyphRunEngine {
public:
    explicit PDFPaintEngine(PDFDocumentWriter& document);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    Type type() const override { return QPaintEngine::Pdf; }
    void updateState(const QPaintEngineState& state) override;

    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
        Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& position, const QTextItem& item) override;

    // The content painted since the last call; the state written starts afresh.
    QByteArray takePageContent();

protected:
    bool clipsToText() const override { return true; }

private:
    struct Clip {
        QPainterPath path; // in device units; for text, its outlines
        QList<QGlyphRun> runs; // text clips: the runs and their transform
        QTransform transform;
    };
    struct Written {
        std::optional<QColor> fill;
        std::optional<QColor> stroke;
        double fillAlpha = 1;
        double strokeAlpha = 1;
        QByteArray lineStyle;
    };

    void addClip(const QPainterPath& path, Qt::ClipOperation operation);
    void writeClip();
    void writeTextClip(const Clip& clip);
    void fillPath(const QPainterPath& path, Qt::FillRule rule, const QBrush& brush);
    void strokePath(const QPainterPath& path);
    void fillRaster(const QPainterPath& devicePath, const QBrush& brush);
    void setFill(const QColor& color);
    void setStroke(const QColor& color);
    // Either alpha, the other as it stands.
    void setAlphas(std::optional<double> fill, std::optional<double> stroke);
    void drawImageInDevice(const QTransform& placement, qint64 key, const std::function<QImage()>& image);
    void writeGlyphRun(const QGlyphRun& run, const QPointF& at, const QTransform& transform, bool clip);
    void drawRunAsOutlines(const QGlyphRun& run, const QPointF& at);
    bool isSimilarity(double* scale) const;

    PDFDocumentWriter& _document;
    PDFContentStream _content;
    QTransform _transform;
    QPen _pen;
    QBrush _brush;
    QPointF _brushOrigin;
    double _opacity = 1;
    bool _smoothImages = false;
    std::vector<Clip> _clips;
    bool _clipEnabled = false;
    bool _clipDirty = false;
    std::vector<Clip> _writtenClips;
    bool _clipOpen = false;
    Written _written;
    std::vector<Clip> _recentTextClips;
};

} // namespace platform
