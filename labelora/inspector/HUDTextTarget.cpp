/*
 * Picks out what a text change can act on with two independent filters: one drops views that
 * report no range, the other drops graphics that are not text areas or have no contents.
 */
#include "labelora/inspector/HUDTextTarget.h"

#include "labelora/model/RBTextArea.h"

#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

QList<platform::TextView*> editedTextViews(const QList<platform::TextView*>& views)
{
    QList<platform::TextView*> edited;
    for (platform::TextView* view : views)
        if (view && view->rangeForUserCharacterAttributeChange().location != platform::NotFound)
            edited.append(view);
    return edited;
}

QList<HUDTextGraphic> textGraphics(const QList<RBGraphicRef>& graphics)
{
    QList<HUDTextGraphic> texts;
    for (const RBGraphicRef& graphic : graphics) {
        auto area = std::dynamic_pointer_cast<RBTextArea>(graphic);
        if (!area)
            continue;
        // The result holds shared pointers, so graphic and text stay alive while a caller changes
        // them.
        if (std::shared_ptr<platform::TextStorage> text = area->contents())
            texts.append({ std::move(area), std::move(text) });
    }
    return texts;
}
