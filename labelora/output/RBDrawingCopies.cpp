// Keeping the drawing copies of a page's text boxes.
#include "labelora/output/RBDrawingCopies.h"

#include "labelora/model/RBTextArea.h"

void RBDrawingCopies::endPage()
{
    _keeping = false;
    _copies.clear();
}

bool RBDrawingCopies::keepsCopyOf(const RBTextArea& graphic)
{
    return graphic.isTextBox() && !graphic.isShapeWithText() && !graphic.isInTextFlow() && !graphic.isCurved()
        && !graphic.isGrouped() && graphic.imageOfType(0).isNull();
}

std::shared_ptr<RBTextArea> RBDrawingCopies::copyHolding(
    const std::shared_ptr<RBTextArea>& graphic, const platform::AttributedString& text)
{
    const bool keeps = _keeping && keepsCopyOf(*graphic);
    if (keeps) {
        const auto found = _copies.constFind(graphic.get());
        // Held by the hash alone: the label that drew it is done with it.
        if (found != _copies.cend() && found->use_count() == 1) {
            const std::shared_ptr<RBTextArea>& kept = *found;
            // What the renderer changes on the design's box for a label.
            kept->setBoundsNoOtherChanges(graphic->bounds());
            kept->setPostnetBarcodeWidth(graphic->postnetBarcodeWidth());
            // Filled in out of the document, as a new copy is.
            kept->setDocument(nullptr);
            kept->setContents(text);
            kept->setDocument(graphic->document());
            return kept;
        }
    }
    auto copy = std::static_pointer_cast<RBTextArea>(graphic->copy());
    copy->setContents(text);
    copy->setDocument(graphic->document());
    if (keeps && !_copies.contains(graphic.get()))
        _copies.insert(graphic.get(), copy);
    return copy;
}
