// The graphics of a design: pages of layers of graphics.
#pragma once

#include <QList>

#include <memory>

class RBGraphic;

using RBGraphicRef = std::shared_ptr<RBGraphic>;
// Within a layer index 0 is the frontmost graphic, drawn last and hit first.
using RBLayer = QList<RBGraphicRef>;
// Layer 0 lies at the bottom and is drawn first.
using RBPage = QList<RBLayer>;
using RBGraphicsStore = QList<RBPage>;

// The graphics of a "GraphicsList": pages of layers, or the flat list of the pasteboard form.
struct RBGraphicsList {
    RBGraphicsStore pages;
    RBLayer graphics;
    bool isFlat = false;
};
