// The drawing copies of a page's text boxes: while a page is drawn, the copy
// of a plain box is filled in anew for each label instead of made again.
#pragma once

#include "platform/text/AttributedString.h"

#include <QHash>

#include <memory>

class RBTextArea;

class RBDrawingCopies {
public:
    // Copies are kept from the start of a page to its end.
    void startPage() { _keeping = true; }
    void endPage();
    // A copy of graphic holding text, set in graphic's document: the kept
    // copy when no one holds it any more, else a new one.
    std::shared_ptr<RBTextArea> copyHolding(
        const std::shared_ptr<RBTextArea>& graphic, const platform::AttributedString& text);

private:
    // Whether a copy of the box may be kept: one whose drawing follows its
    // text and size alone, as the renderer sets them for each label.
    static bool keepsCopyOf(const RBTextArea& graphic);

    QHash<const RBTextArea*, std::shared_ptr<RBTextArea>> _copies;
    bool _keeping = false;
};
