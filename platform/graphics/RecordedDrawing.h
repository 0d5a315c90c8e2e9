// Drawing kept as vectors to be played back later, onto any painter: paths,
// polygons, pictures and text (glyph runs drawn through drawGlyphRun as
// themselves, other text as glyph outlines) with the pen, brush,
// transform, clip, opacity and compositing they were drawn with. Two
// recordings of the same drawing have the same identity, so what is made from
// one (a shadow image) serves the other.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGlyphRun;
class QPainter;
class QPaintEngine;

namespace platform {

class RecordedDrawing : public QPaintDevice {
public:
    // dpi: the resolution the drawing code is told (fonts sized in points
    // come out as on the device the recording stands in for).
    explicit RecordedDrawing(int dpiX = 72, int dpiY = 72);
    ~RecordedDrawing() override;
    RecordedDrawing(const RecordedDrawing&) = delete;
    RecordedDrawing& operator=(const RecordedDrawing&) = delete;

    QPaintEngine* paintEngine() const override;

    // Plays the drawing onto the painter with the painter's world transform
    // standing for the recording's identity transform. Clips of the drawing
    // intersect baseClip (in the painter's current user coordinates), which a
    // clip replaced inside the drawing comes back to.
    void play(QPainter& painter, const std::optional<QPainterPath>& baseClip = std::nullopt) const;

    // The bounds of what was drawn in the recording's coordinates (pen widths included).
    QRectF bounds() const { return _bounds; }
    bool isEmpty() const { return _commands.empty(); }
    // A description of every command: equal for equal drawings.
    const QByteArray& identity() const { return _identity; }

    // Draws the glyph run with the painter; a painter on a recording keeps it
    // as a glyph run, so that it plays back as text.
    static void drawGlyphRun(QPainter& painter, const QPointF& position, const QGlyphRun& run);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;
    struct PlayState {
        QTransform base;
        std::optional<QPainterPath> baseClip;
        QTransform current; // the recorded transform in force
    };
    using Command = std::function<void(QPainter&, PlayState&)>;

    int _dpiX;
    int _dpiY;
    std::vector<Command> _commands;
    QByteArray _identity;
    QRectF _bounds;
    std::unique_ptr<QPaintEngine> _engine;
};

} // namespace platform
