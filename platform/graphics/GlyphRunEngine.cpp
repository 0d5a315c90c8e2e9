// Announcing glyph runs and text clips to the engines that take them.
#include "platform/graphics/GlyphRunEngine.h"

#include <QPainter>

namespace platform {

void GlyphRunEngine::drawGlyphRun(QPainter& painter, const QPointF& position, const QGlyphRun& run)
{
    // Null when the painter has another kind of engine or none; the run is then simply drawn.
    auto* engine = dynamic_cast<GlyphRunEngine*>(painter.paintEngine());
    if (engine) {
        engine->_pendingRun = &run;
        engine->_pendingPosition = position;
    }
    painter.drawGlyphRun(position, run);
    // Cleared even if the engine never took the run: the pointer is valid only during this call,
    // and later text must not pick it up.
    if (engine)
        engine->_pendingRun = nullptr;
}

bool GlyphRunEngine::clipsToTextOn(const QPainter& painter)
{
    const auto* engine = dynamic_cast<const GlyphRunEngine*>(painter.paintEngine());
    return engine && engine->clipsToText();
}

void GlyphRunEngine::clipToGlyphRuns(
    QPainter& painter, const QList<QGlyphRun>& runs, const QPainterPath& outline)
{
    auto* engine = dynamic_cast<GlyphRunEngine*>(painter.paintEngine());
    const bool text = engine && engine->clipsToText();
    // Announced only around setClipPath, so that an ordinary clip is not mistaken for text.
    if (text)
        engine->_pendingClip = &runs;
    painter.setClipPath(outline, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (text)
        engine->_pendingClip = nullptr;
}

} // namespace platform
