// Graphics data: the graphics of a selection or a whole design as the
// "GraphicsList" dictionary in old-style property-list text of pure ASCII,
// as copy, drag and the graphics libraries carry them, and the TIFF picture
// offered beside the data of one copied graphic.
//
// The data come from outside: text that does not parse gives no graphics,
// and a picture path is kept only when it leads to a regular file that holds
// a picture.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include <QByteArray>
#include <QString>

extern const QString RBGraphicsPboardType; // "QUOM Print Line"
extern const QString RBOldGraphicsPboardType; // "QUOM Print Line 1"

class RBGraphicsPasteboardData {
public:
    // The data of a flat list, or of pages of layers; picture paths name the
    // files where they lie (the design's package or its auto-recover copy).
    static QByteArray dataForGraphics(const RBLayer& graphics);
    static QByteArray dataForGraphics(const RBGraphicsStore& pages);
    // New graphics: a flat list as a flat list, pages as pages of layers.
    static RBGraphicsList graphicsForData(const QByteArray& data);
    // The graphics drawn on a transparent ground over their drawing bounds,
    // the first on top; empty without graphics or area.
    static QByteArray TIFFRepresentationForGraphics(const RBLayer& graphics);
};
