// What the inspector's text panels change: while text is edited on the
// canvas, each registered text view over its own range (a view without a
// valid range is skipped); otherwise the whole text of every selected graphic
// that has text contents.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include <QList>

#include <memory>

class RBTextArea;

namespace platform {
class TextStorage;
class TextView;
} // namespace platform

struct HUDTextGraphic {
    std::shared_ptr<RBTextArea> graphic;
    std::shared_ptr<platform::TextStorage> text;
};

// The views whose range for a character attribute change is valid.
QList<platform::TextView*> editedTextViews(const QList<platform::TextView*>& views);
// The selected graphics with text contents, in selection order.
QList<HUDTextGraphic> textGraphics(const QList<RBGraphicRef>& graphics);
