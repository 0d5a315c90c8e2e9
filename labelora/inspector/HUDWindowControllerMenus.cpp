// The inspector's tools: the selection type, the tool lists with their titles
// and key equivalents in the three menus, and switching panels.
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/inspector/HUDContentView.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QMenu>

namespace {

// Kinds beyond the selection types, folded into 10 after the merge.
constexpr qint64 PolygonKind = 11;
// Kept apart from PolygonKind so that the merge can tell the two: two polygons (11 and 11) end as
// PolygonsSelection, while a polygon and a star (11 and 12) become MixedShapesSelection.
constexpr qint64 StarPolygonKind = 12;

// Sorts one graphic by its class. The first test that matches wins, so the order of the tests is
// part of the result.
qint64 kindOfGraphic(const RBGraphic& graphic)
{
    // Tested before RBImage, so that a barcode which is also an image is still reported as a
    // barcode.
    if (dynamic_cast<const RBBarcodeImage*>(&graphic))
        return HUDWindowController::BarcodeSelection;
    if (dynamic_cast<const RBImage*>(&graphic))
        return HUDWindowController::ImageSelection;
    if (graphic.isTextBox())
        return HUDWindowController::TextBoxSelection;
    // An open curve is a line. A closed one skips the RBLine test through the else and goes on to
    // the shape tests below, so it ends as a ShapeSelection unless one of those matches.
    if (const auto* curve = dynamic_cast<const RBCurvedLine*>(&graphic)) {
        if (!curve->closedPath())
            return HUDWindowController::LineSelection;
    } else if (dynamic_cast<const RBLine*>(&graphic)) {
        return HUDWindowController::LineSelection;
    }
    if (dynamic_cast<const RBPolygon*>(&graphic) || dynamic_cast<const RBGear*>(&graphic))
        return PolygonKind;
    if (dynamic_cast<const RBStarPolygon*>(&graphic))
        return StarPolygonKind;
    return HUDWindowController::ShapeSelection;
}

bool isShapeKind(qint64 kind)
{
    // Relies on the numeric order of the selection types: shape types must lie between
    // MixedShapesSelection and 13, and the others outside. MixedShapesSelection is itself inside
    // the range, so a merge that is already mixed stays so when further shapes follow.
    return kind >= HUDWindowController::MixedShapesSelection && kind <= 13;
}

struct KeyEquivalent {
    // The untranslated key in the HUD Tools table; it is translated at the moment of comparison.
    const char* title;
    // One ASCII character. Qt's key codes for digits equal their character codes, so the first
    // character converts directly to a Qt::Key.
    const char* key;
    Qt::KeyboardModifiers modifiers;
};

// Command is Ctrl and Option is Alt.
constexpr KeyEquivalent keyEquivalents[] = {
    { "Dimensions", "1", Qt::ControlModifier },
    { "Crop", "1", Qt::ControlModifier | Qt::ShiftModifier },
    { "Barcode", "1", Qt::ControlModifier | Qt::ShiftModifier },
    { "Rotation", "2", Qt::ControlModifier },
    { "Curved Text", "2", Qt::ControlModifier | Qt::ShiftModifier },
    { "Color", "3", Qt::ControlModifier },
    { "Image", "4", Qt::ControlModifier },
    { "Effects", "5", Qt::ControlModifier },
    { "Font", "6", Qt::ControlModifier },
    { "Font Preview", "6", Qt::ControlModifier | Qt::AltModifier },
    { "Typography", "6", Qt::ControlModifier | Qt::ShiftModifier },
    { "Gradient", "7", Qt::ControlModifier },
    { "Contact Fields", "7", Qt::ControlModifier | Qt::ShiftModifier },
    { "Transparency", "8", Qt::ControlModifier },
    { "Shadow", "9", Qt::ControlModifier },
    { "Arrange", "0", Qt::ControlModifier },
};

QString hudToolsString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("HUD Tools"));
}

// The key equivalent of an item by its title; empty for none.
QKeySequence keyEquivalentForTitle(const QString& title, const QString& suffix)
{
    // Matches the displayed text, so the suffix passed in must be the one the menu titles were
    // built with. For several graphics "Color" is compared with the group suffix attached. The
    // first match wins, and tools that share a title, such as the two "Color" tools, share its
    // key.
    for (const KeyEquivalent& entry : keyEquivalents)
        if (title == hudToolsString(QString::fromLatin1(entry.title)) + suffix)
            return QKeySequence(QKeyCombination(entry.modifiers, Qt::Key(entry.key[0])));
    return {};
}

// Gives the string table key, not the text to show. ModifiedShapeToolTag has no entry because
// toolTitle() answers for it before coming here.
const char* titleKeyOfTag(qint64 tag)
{
    switch (tag) {
    case HUDWindowController::DimensionsToolTag: return "Dimensions";
    case HUDWindowController::RotationToolTag: return "Rotation";
    case HUDWindowController::TransparencyToolTag: return "Transparency";
    case HUDWindowController::ShadowToolTag: return "Shadow";
    case HUDWindowController::ImageAdjustToolTag: return "Image";
    case HUDWindowController::EffectsToolTag: return "Effects";
    case HUDWindowController::FontToolTag: return "Font";
    case HUDWindowController::ShapeColorToolTag: return "Color";
    case HUDWindowController::LineColorToolTag: return "Color";
    case HUDWindowController::GradientToolTag: return "Gradient";
    case HUDWindowController::BarcodeToolTag: return "Barcode";
    case HUDWindowController::ArrangeToolTag: return "Arrange";
    case HUDWindowController::TypographyToolTag: return "Typography";
    case HUDWindowController::ContactFieldsToolTag: return "Contact Fields";
    case HUDWindowController::CropToolTag: return "Crop";
    case HUDWindowController::GroupToolTag: return "Group";
    case HUDWindowController::PlaceholderToolTag: return "Image";
    case HUDWindowController::CurvedTextToolTag: return "Curved Text";
    case HUDWindowController::FontPreviewToolTag: return "Font Preview";
    default: return "";
    }
}

bool isCurvedText(const RBGraphicRef& graphic)
{
    // A null graphic gives a null cast and so counts as not curved; callers can pass the value(0)
    // of an empty list.
    const auto* text = dynamic_cast<const RBTextArea*>(graphic.get());
    return text && text->isCurved();
}

} // namespace

// Folds the graphics one by one into a common type. Equal kinds keep their type, different shape
// kinds become MixedShapesSelection, and other differences become MixedSelection. An empty list
// stays NoSelection.
qint64 HUDWindowController::selectionTypeOfGraphics(const QList<RBGraphicRef>& graphics)
{
    qint64 type = NoSelection;
    for (const RBGraphicRef& graphic : graphics) {
        const qint64 kind = kindOfGraphic(*graphic);
        if (type == NoSelection) {
            type = kind;
        } else if (kind != type) {
            if (isShapeKind(type) && isShapeKind(kind)) {
                type = MixedShapesSelection;
            } else {
                type = MixedSelection;
                // Nothing later can change a MixedSelection, so the rest of the list need not be
                // looked at.
                break;
            }
        }
    }
    // Done after the loop, because folding earlier would make a polygon and a star look alike and
    // hide that they are mixed.
    if (type >= PolygonKind && type <= 13)
        type = PolygonsSelection;
    return type;
}

bool HUDWindowController::selectionIsCrop(const QList<RBGraphicRef>& graphics, qint64 type)
{
    // The size test comes first and guards first(). An image is not a crop in this sense; the word
    // means a single text box or shape for which isImageCrop() holds.
    return graphics.size() == 1
        && (type == TextBoxSelection || type == ShapeSelection || type == PolygonsSelection)
        && graphics.first()->isImageCrop();
}

QString HUDWindowController::toolTitle(qint64 tag, const QString& suffix) const
{
    // This title comes from the first selected graphic instead of the string table. With no
    // selection, or another class of graphic, it is empty. It gets no group suffix, and neither
    // does the Group tool.
    if (tag == ModifiedShapeToolTag) {
        const auto* shape = dynamic_cast<const RBModifiedShape*>(_selectedGraphics.value(0).get());
        return shape ? shape->modifier1Title() : QString();
    }
    const QString title = hudToolsString(QString::fromLatin1(titleKeyOfTag(tag)));
    return tag == GroupToolTag ? title : title + suffix;
}

// The order of the tags is the order of the menu items. It reads the stored type and crop flag, so
// rebuildToolMenus() must classify the selection first.
QList<qint64> HUDWindowController::toolListForSelection() const
{
    const bool crop = _selectedGraphicIsCrop;
    QList<qint64> tools;
    switch (_selectedGraphicType) {
    case ImageSelection:
        tools = { DimensionsToolTag, RotationToolTag, ShapeColorToolTag, ImageAdjustToolTag, EffectsToolTag,
            TransparencyToolTag, ShadowToolTag, ArrangeToolTag };
        break;
    case TextBoxSelection: {
        // Only the first text box is examined, even if several are selected.
        const bool curved = isCurvedText(_selectedGraphics.value(0));
        tools = { DimensionsToolTag, RotationToolTag, ShapeColorToolTag };
        // A crop gets the picture tools in place of the placeholder tool. A plain text box
        // therefore has 12 tools; a curved one that is no crop loses placeholder and gradient and
        // gains Curved Text, which makes 11.
        if (crop)
            tools << ImageAdjustToolTag << EffectsToolTag;
        else if (!curved)
            tools << PlaceholderToolTag;
        tools << FontToolTag << FontPreviewToolTag << TypographyToolTag;
        if (!curved && !crop)
            tools << GradientToolTag;
        tools << TransparencyToolTag << ShadowToolTag << ArrangeToolTag;
        if (curved)
            tools << CurvedTextToolTag;
        tools << ContactFieldsToolTag;
        break;
    }
    case LineSelection:
        tools = { DimensionsToolTag, RotationToolTag, LineColorToolTag, TransparencyToolTag, ShadowToolTag,
            ArrangeToolTag };
        break;
    case BarcodeSelection:
        tools = { DimensionsToolTag, RotationToolTag, ArrangeToolTag, BarcodeToolTag };
        break;
    case MixedSelection:
        tools = { DimensionsToolTag, RotationToolTag, ArrangeToolTag };
        break;
    case MixedShapesSelection:
    case ShapeSelection:
    case PolygonsSelection:
        tools = { DimensionsToolTag, RotationToolTag, ShapeColorToolTag };
        if (crop)
            tools << ImageAdjustToolTag << EffectsToolTag;
        else
            tools << PlaceholderToolTag << GradientToolTag;
        tools << TransparencyToolTag << ShadowToolTag << ArrangeToolTag;
        if (_selectedGraphicType == PolygonsSelection)
            tools << ModifiedShapeToolTag;
        // The Group tool needs both the user default and a grouped first graphic; the other
        // graphics are not asked.
        if (platform::UserDefaults::standardUserDefaults().boolForKey(RBInspectorShowGroupHUDWindowKey)
            && _selectedGraphics.first()->isGrouped())
            tools << GroupToolTag;
        break;
    default:
        break;
    }
    return tools;
}

bool HUDWindowController::cropItemApplies() const
{
    // Either condition is enough: a single image crop whose fill scaling is not 1, or, further
    // down, a crop in progress on the canvas. The second does not count for a stand-alone
    // inspector.
    if (_selectedGraphics.size() == 1 && _selectedGraphics.first()->isImageCrop()
        && _selectedGraphics.first()->fillImageScaling() != 1)
        return true;
    const RBInspectedCanvas* canvas = liveCanvas();
    return canvas && canvas->isCroppingImage() && _inspectorMode != StandaloneMode;
}

// Gives the tool to open for the current selection type. The three shape types share one pair of
// tags, and crops have tags of their own for text boxes and shapes.
qint64 HUDWindowController::preferredToolsTag() const
{
    switch (_selectedGraphicType) {
    case ImageSelection: return _preferredImageToolsTag;
    case TextBoxSelection: return _selectedGraphicIsCrop ? _preferredTextCropToolsTag : _preferredTextToolsTag;
    case LineSelection: return _preferredLineToolsTag;
    case BarcodeSelection: return _preferredBarcodeToolsTag;
    case MixedSelection: return _preferredMixedToolsTag;
    case MixedShapesSelection:
    case ShapeSelection:
    case PolygonsSelection: return _selectedGraphicIsCrop ? _preferredShapeCropToolsTag : _preferredShapeToolsTag;
    default: return NoToolTag;
    }
}

// Classifies the selection, refills the pop-up, then copies its items to the pull-down and the
// optional tools menu. At the end it keeps the open panel if its tool is still listed, or switches
// to the preferred one.
void HUDWindowController::rebuildToolMenus()
{
    if (!_window)
        return;
    // 1-2. Classify.
    const qint64 count = _selectedGraphics.size();
    const RBInspectedCanvas* canvas = liveCanvas();
    const bool cropping = canvas && canvas->isCroppingImage();
    _selectedGraphicType = selectionTypeOfGraphics(_selectedGraphics);
    _selectedGraphicIsCrop = selectionIsCrop(_selectedGraphics, _selectedGraphicType);

    // 3-5. The pop-up's items.
    _toolsPopup->removeAllItems();
    _toolsPulldown->removeAllItems();
    const QString suffix = count > 1 ? hudToolsString(QStringLiteral(" (group)")) : QString();
    QList<qint64> tools = toolListForSelection();
    qint64 preferred = preferredToolsTag();
    if (cropItemApplies()) {
        tools << CropToolTag;
        // While a crop is in progress the crop panel takes precedence over the remembered tool.
        if (cropping)
            preferred = CropToolTag;
    }
    for (qint64 tag : tools)
        _toolsPopup->addItemWithTitle(toolTitle(tag, suffix), tag);

    // 6-7.
    if (_toolsMenu)
        _toolsMenu->clear();
    // The blank entry takes the first place in the pull-down, so the tools begin at its second.
    _toolsPulldown->addItemWithTitle(QStringLiteral(" "));

    // 8.
    bool shownItemFound = false;
    for (QAction* item : _toolsPopup->items()) {
        const qint64 tag = platform::menuItemTag(item);
        const QKeySequence key = keyEquivalentForTitle(item->text(), suffix);
        item->setShortcut(key);
        if (_toolsMenu) {
            QAction* menuItem = _toolsMenu->addAction(item->text());
            platform::setMenuItemTag(menuItem, tag);
            menuItem->setShortcut(key);
            // The window is the context object, so the connection ends with it. The handler is
            // tested when the item is triggered, so it may be set or replaced after the menu is
            // built.
            QObject::connect(menuItem, &QAction::triggered, _window, [this, menuItem] {
                if (_toolsMenuAction)
                    _toolsMenuAction(menuItem);
            });
        }
        QAction* copy = _toolsPulldown->addItemWithTitle(item->text(), tag);
        copy->setShortcut(key);
        // The crop tool never counts as found, which forces the choice through preferred. During a
        // crop that is CropToolTag again and selectToolsWithTag() returns at once; after the crop
        // the remembered tool replaces the crop panel.
        if (tag == _currToolsTag && tag != CropToolTag)
            shownItemFound = true;
    }

    // 9.
    if (_currToolsTag == NoToolTag || _currToolsTag == CollapsedToolTag)
        return;
    // Reached only with a panel open. With no tool or the badge showing, the menus are rebuilt but
    // the window is left as it is.
    if (shownItemFound) {
        _toolsPopup->selectItemWithTag(_currToolsTag);
    } else {
        _toolsPopup->selectItemWithTag(preferred);
        selectToolsWithTag(preferred);
    }
}

QWidget* HUDWindowController::panelForTag(qint64 tag) const
{
    switch (tag) {
    case DimensionsToolTag: return _sizeTools;
    case RotationToolTag: return _rotateFlipTools;
    case TransparencyToolTag: return _transparencyTools;
    case ShadowToolTag: return _shadowTools;
    case ImageMaskToolTag: return _imageMaskTools;
    case ImageAdjustToolTag: return _imageAdjustTools;
    case EffectsToolTag: return _imageEffectsTools;
    case FontToolTag: return _fontTools;
    case ShapeColorToolTag: return _shapeColorTools;
    case LineColorToolTag: return _lineColorTools;
    case GradientToolTag: return _gradientTools;
    case BarcodeToolTag: return _barcodeTools;
    case ArrangeToolTag: return _arrangeTools;
    case TypographyToolTag: return _typographyTools;
    case ContactFieldsToolTag: return _contactFieldTools;
    case ModifiedShapeToolTag: return _modifiedShapeTools;
    case CropToolTag: return _cropTools;
    case GroupToolTag: return _groupTools;
    case PlaceholderToolTag: return _placeholderTools;
    case CurvedTextToolTag: return _curvedTextTools;
    case FontPreviewToolTag: return _fontPreviewTools;
    default: return nullptr;
    }
}

// Keeps the panel's position and width but sets a fixed height for some tools. Without a panel the
// rectangle is empty.
QRectF HUDWindowController::panelFrameForTag(qint64 tag, QWidget* panel) const
{
    if (!panel)
        return {};
    QSizeF size = panel->size();
    switch (tag) {
    case DimensionsToolTag: size.setHeight(116); break;
    case ShapeColorToolTag: size.setHeight(69); break;
    case EffectsToolTag: size.setHeight(40); break;
    case CropToolTag: size.setHeight(144); break;
    case FontPreviewToolTag: {
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        const double width = defaults.doubleForKey(QStringLiteral("RBFontPreviewWindowWidth"));
        const double height = defaults.doubleForKey(QStringLiteral("RBFontPreviewWindowHeight"));
        // A stored width of 0 selects the default size of 495 by 350. Otherwise 22 is taken off
        // the stored height, so 372 gives a panel 350 high.
        size = width == 0 ? QSizeF(495, 350) : QSizeF(width, height - 22);
        break;
    }
    default: break;
    }
    return QRectF(panel->pos(), size);
}

// Swaps the panel in the window and resizes the window to fit. Choosing the tool that is already
// current changes nothing.
void HUDWindowController::selectToolsWithTag(qint64 tag)
{
    // 1.
    if (tag == _currToolsTag)
        return;
    hudWindow();
    // 2-3.
    QWidget* panel = panelForTag(tag);
    const QRectF old = _window->frame();
    const QRectF panelFrame = panelFrameForTag(tag, panel);
    if (panel)
        panel->resize(panelFrame.size().toSize());
    // 4-5.
    const double width = panelFrame.width();
    const double height = panelFrame.height() + titleBarHeight;
    // Keeps the horizontal middle and the top edge, since y is the bottom edge here. From x 100, y
    // 200, 300 by 250 to a size of 200 by 150 gives x 150 and y 300; the top stays at 450.
    QRectF frame(old.x() + (old.width() - width) / 2, old.y() + old.height() - height, width, height);
    // With a canvas and a selection, constrainedWindowRect() works out a new position from the
    // selection and keeps just the size computed above.
    if (_inspectorMode != StandaloneMode)
        frame = constrainedWindowRect(frame);
    // Must be read before _currToolsTag is overwritten further down; it decides whether the badge
    // goes and the title bar comes back.
    const bool fromBadge = _currToolsTag == NoToolTag || _currToolsTag == CollapsedToolTag;
    // 6.
    if (fromBadge) {
        // Detaching a widget from its parent hides it without deleting it, so the badge, title bar
        // and panels can be attached again later.
        _collapsedView->setParent(nullptr);
        _window->contentView()->setCollapsed(false);
    }
    // 7.
    if (_currTools)
        _currTools->setParent(nullptr);
    setWindowFrame(frame, true);
    // 8-9. Widget coordinates grow downwards: the title bar is at the top.
    if (fromBadge) {
        _titleBarView->setParent(_mainView);
        // Qt hides a widget when its parent changes, so show() is needed after attaching; the same
        // goes for the panel below.
        _titleBarView->show();
    }
    _titleBarView->setGeometry(0, 0, int(width), int(titleBarHeight));
    _toolsPopup->move(int((width - _toolsPopup->width()) / 2), _toolsPopup->y());
    // 10.
    if (panel) {
        panel->setParent(_mainView);
        // The panel starts right below the title bar, which is why titleBarHeight was added to the
        // window height.
        panel->move(0, int(titleBarHeight));
        panel->show();
    }
    // 11.
    const qint64 previous = _currToolsTag;
    _currTools = panel;
    _currToolsTag = tag;
    updateSelectedTools();
    // 12-13.
    if (previous == EffectsToolTag)
        initializeEffectLocationInGraphic();
    if (_inspectorMode == StandaloneMode)
        enableControlsInView(_mainView, true);
}

void HUDWindowController::toolsPopupAction(QAction* item)
{
    // 1-3.
    stopAdjustingPerspective();
    if (!isWindowVisible())
        forceOpen();
    hudWindow();
    // Without an item the pop-up's own selection is used.
    const qint64 tag = item ? platform::menuItemTag(item) : platform::menuItemTag(_toolsPopup->selectedItem());
    // 4.
    _toolsPopup->selectItemWithTag(tag);
    // The pop-up is set to the tag first, so that it agrees when the choice came from an item
    // elsewhere.
    selectToolsWithTag(tag);
    // 5.
    rememberPreferredTool(tag);
}

// Stores the user's choice where preferredToolsTag() will read it. Mixed shapes and polygons fall
// to the default, so a choice made there leaves the shape preference unchanged.
void HUDWindowController::rememberPreferredTool(qint64 tag)
{
    switch (_selectedGraphicType) {
    case ImageSelection: _preferredImageToolsTag = tag; break;
    case TextBoxSelection:
        (_selectedGraphicIsCrop ? _preferredTextCropToolsTag : _preferredTextToolsTag) = tag;
        break;
    case LineSelection: _preferredLineToolsTag = tag; break;
    case BarcodeSelection: _preferredBarcodeToolsTag = tag; break;
    case MixedSelection: _preferredMixedToolsTag = tag; break;
    case ShapeSelection:
        // For a cropped shape the crop tool is not remembered, so the earlier preference survives
        // a visit to the crop panel.
        if (!_selectedGraphicIsCrop)
            _preferredShapeToolsTag = tag;
        else if (tag != CropToolTag)
            _preferredShapeCropToolsTag = tag;
        break;
    default: break;
    }
}
