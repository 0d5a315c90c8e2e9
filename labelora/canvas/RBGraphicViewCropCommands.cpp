// The canvas's crop and placeholder commands: their actions and the
// enabling, titles and check marks of their menu items.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBImage.h"

#include "platform/foundation/StringTable.h"

namespace {

QString menuString(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("MenuStrings"));
}

// Barcodes and other special pictures, and open lines, cannot stand for content.
bool canBePlaceholder(const RBGraphic& graphic)
{
    // A picture is judged by its special type alone. All other graphics pass unless they are open
    // lines.
    if (const auto* image = dynamic_cast<const RBImage*>(&graphic))
        return image->specialImageType() == RBImage::PlainImage;
    return !RBGraphicView::isOpenLine(graphic);
}

} // namespace

void RBGraphicView::registerCropAndPlaceholderActions()
{
    // Wraps a plain function as a responder action and drops the sender, which none of these
    // commands needs.
    const auto on = [this](const char* action, std::function<void()> run) {
        platform::Responder::addAction(QString::fromLatin1(action), [run = std::move(run)](QObject*) { run(); });
    };
    on("cropUncrop:", [this] { cropUncrop(); });
    on("cropWithShape:", [this] { cropWithShape(); });
    on("maskImage:", [this] { maskImage(); });
    // The check mark shows whether the selection is a placeholder already.
    on("defineAsPlaceholder:", [this] {
        // Reads the same first graphic as the check mark in validateCropAndPlaceholderItem, so the
        // command starts from the state the menu shows. An empty selection passes false.
        const QList<RBGraphicRef> selected = selectedGraphics(false);
        defineAsPlaceholder(!selected.isEmpty() && selected.front()->isPlaceholder());
    });
    on("editPlaceholderSettings:", [this] { editPlaceholderSettings(); });
    on("addTextToShape:", [this] { addTextToShape(); });
}

// An empty optional means that the action is not decided here, which is different from false, a
// disabled item. The mask and add-text actions registered above get the empty answer too.
std::optional<bool> RBGraphicView::validateCropAndPlaceholderItem(platform::ValidatedItem& item) const
{
    const QString action = item.action();
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (action == QLatin1String("cropUncrop:")) {
        const qint64 type = cropUncropCommandType();
        // Type 1 reads as crop and type 2 as uncrop. With type 0 the item is disabled and keeps
        // the title it had.
        if (type != 0)
            item.setTitle(menuString(type == 2 ? "Uncrop Image" : "Crop Image"));
        return type != 0;
    }
    // Both kinds of mask enable the item, a closed shape (1) and a text box (2).
    if (action == QLatin1String("cropWithShape:"))
        return cropWithShapeCommandType() != 0;
    if (action == QLatin1String("defineAsPlaceholder:")) {
        item.setState(!selected.isEmpty() && selected.front()->isPlaceholder());
        // The emptiness test is needed because all_of is true for an empty list. One unsuitable
        // graphic disables the item for the whole selection.
        return !selected.isEmpty()
            && std::all_of(selected.begin(), selected.end(), [](const RBGraphicRef& g) { return canBePlaceholder(*g); });
    }
    // The count is tested first, so front() is not called on an empty list.
    if (action == QLatin1String("editPlaceholderSettings:"))
        return selected.size() == 1 && selected.front()->isPlaceholder();
    return std::nullopt;
}
