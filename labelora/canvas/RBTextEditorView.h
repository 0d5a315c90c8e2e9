// The text view of the preview's text-editor sheet: a framed text view with
// the design's Paste and Match Style.
#pragma once

#include "platform/text/TextView.h"

namespace platform {
class ValidatedItem;
}

class RBTextEditorView : public platform::TextView {
public:
    using TextView::TextView;

    void pasteAndMatchStyle() override;
    bool validateMenuItem(const platform::ValidatedItem& item) const;

protected:
    // The platform's drawing, then the thinnest black frame around the bounds.
    void paintEvent(QPaintEvent* event) override;
};
