/*
 * Ties the crop controls to the canvas the inspector has selected. The controls report to
 * cropToolsAction, which tells them apart by sender, calls the canvas, and in many cases lets
 * updateCropSliders read the picture's state back into the controls. The ratio item and the custom
 * ratio persist in the user defaults; the swapped orientation, the picture's starting width and
 * the last ratio item live in the panel. beginCrop sets that state up for a new crop and then runs
 * the pop-up's action to apply the stored ratio.
 */
#include "labelora/inspector/HUDCropPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBImage.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>

const QString RBCropConstraintTypeKey = QStringLiteral("Crop Constraint Type");
const QString RBCropConstraintCustomRatioKey = QStringLiteral("Crop Constraint Custom Ratio");

namespace {

// The window heights of the three crop window types.
constexpr double typeOneHeight = 164;
constexpr double typeTwoHeight = 196;
constexpr double typeThreeHeight = 218;

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QString cropText(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("HUD Crop Strings"));
}

// The number a text starts with, 0 when it starts with none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = QLocale::c().toDouble(match.captured(0).trimmed());
    // An exponent too large for a double yields no finite number and counts as 0.
    return std::isfinite(value) ? value : 0;
}

// A custom side as typed: a number above 0, else nothing.
std::optional<double> positiveSide(const QString& text)
{
    // Stricter than leadingNumber: the whole text must be a number, so "6 cm" is refused rather
    // than read as 6.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // %f writes six decimals, so 1.5 goes in as 1.500000 and finer digits are rounded away.
    return HUDWindowController::stripTrailingZerosFromString(QString::asprintf("%f", value));
}

} // namespace

HUDCropPanel::HUDCropPanel(HUDWindowController& inspector, QWidget* panel)
    : _inspector(inspector)
    , _cropTools(panel)
{
    makeControls();
    // Installed only after the controls exist, because a resize caught by the filter moves both
    // bottom buttons.
    _cropTools->installEventFilter(this);
}

HUDCropPanel::~HUDCropPanel() = default;

// ---- Tables ----

double HUDCropPanel::ratioForItem(qint64 index, bool swapped)
{
    // The order must match the titles in makeControls, whose index becomes the item's tag. Item 3
    // is 4 x 3: it gives 1.333, or 0.75 when swapped.
    static constexpr double ratios[] = { 0, 1.5, 5.0 / 3, 4.0 / 3, 1.5, 1.4, 1.25, 16.0 / 9, 1 };
    if (index < 0 || index > SquareItem)
        return 0;
    const double ratio = ratios[index];
    // The ratio 0 of the free item stays 0, which also avoids dividing by it.
    return swapped && ratio != 0 ? 1 / ratio : ratio;
}

// A height close enough to the type's own is kept, so small differences do not resize the window.
// Type 2 keeps 186 to 206: 200 stays, 164 becomes 196. Type 1 only shrinks, from above 174 to 164,
// and type 3 only grows, from below 208 to 218. An unknown type keeps the current height.
double HUDCropPanel::windowHeightForCropType(qint64 type, double currentHeight)
{
    switch (type) {
    case 1:
        return currentHeight > 174 ? typeOneHeight : currentHeight;
    case 2:
        return currentHeight < 186 || currentHeight > 206 ? typeTwoHeight : currentHeight;
    case 3:
        return currentHeight < 208 ? typeThreeHeight : currentHeight;
    default:
        return currentHeight;
    }
}

QSizeF HUDCropPanel::storedCustomRatio()
{
    // The negated comparisons below also turn away NaN, so callers can divide the sides without a
    // check.
    const QSizeF stored = platform::sizeFromString(defaults().stringForKey(RBCropConstraintCustomRatioKey));
    // A side not above 0 would make no ratio.
    if (!(stored.width() > 0) || !(stored.height() > 0) || !std::isfinite(stored.width())
        || !std::isfinite(stored.height()))
        return { 6, 4 };
    return stored;
}

qint64 HUDCropPanel::storedCropType()
{
    const qint64 stored = defaults().integerForKey(RBCropConstraintTypeKey);
    // The range ends at the custom item, so a stored 11 or 13 cannot bring back orientation or
    // tiling, which are commands rather than ratios.
    return stored >= FreeItem && stored <= CustomItem ? stored : FreeItem;
}

// ---- Controls ----

RBCompImageButton* HUDCropPanel::makeButton(const QString& title)
{
    auto* button = new RBCompImageButton(_cropTools);
    button->setText(title);
    button->setComponentImageString(
        QStringLiteral("HUDPopUpButtonLeft0|HUDPopUpButtonCenter0|HUDSegmentedControlRight0|"
                       "HUDPopUpButtonLeft1|HUDPopUpButtonCenter1|HUDSegmentedControlRight1"));
    button->setTitleColor(Qt::white);
    connect(button, &QAbstractButton::clicked, this, [this, button] { cropToolsAction(button); });
    return button;
}

void HUDCropPanel::makeControls()
{
    auto* zoomLabel = new HUDLabel(cropText("Zoom"), _cropTools);
    zoomLabel->setGeometry(10, 10, 44, 16);
    _cropZoomSlider = new HUDSlider(_cropTools);
    _cropZoomSlider->setGeometry(56, 10, 100, 16);
    // actionTriggered arrives while value() still holds the old number, so the position is copied
    // over before zoomValue reads it. The signal comes from user actions and not from setValue, so
    // updateCropSliders can move the slider without zooming the canvas.
    connect(_cropZoomSlider, &QSlider::actionTriggered, this, [this] {
        _cropZoomSlider->setValue(_cropZoomSlider->sliderPosition());
        cropToolsAction(_cropZoomSlider);
    });

    _cropRotateSlider = new JQCircularSlider(_cropTools);
    _cropRotateSlider->setGeometry(172, 4, 48, 48);
    _cropRotateSlider->setAngleUnits(JQCircularSlider::Degrees);
    _cropRotateSlider->setHUDAppearance(true);
    _cropRotateSlider->setAction([this](JQCircularSlider* slider) { cropToolsAction(slider); });
    _cropRotateComboBox = new HUDComboBox(_cropTools);
    _cropRotateComboBox->setEditable(true);
    // A typed angle is applied without being added to the list.
    _cropRotateComboBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char* angle : { "0", "90\u00BA", "180\u00BA", "-90\u00BA" })
        _cropRotateComboBox->addItem(QString::fromUtf8(angle));
    _cropRotateComboBox->setGeometry(164, 56, 60, 20);
    connect(
        _cropRotateComboBox, &QComboBox::activated, this, [this] { cropToolsAction(_cropRotateComboBox); });
    connect(_cropRotateComboBox->lineEdit(), &QLineEdit::returnPressed, this,
        [this] { cropToolsAction(_cropRotateComboBox); });

    _cropConstrainProportionsCheckbox = new HUDCheckbox(cropText("Keep proportions"), _cropTools);
    _cropConstrainProportionsCheckbox->setGeometry(10, 34, 146, 18);
    // clicked, unlike toggled, is not sent by setChecked, so a refresh from the picture does not
    // run the action again.
    connect(_cropConstrainProportionsCheckbox, &QCheckBox::clicked, this,
        [this] { cropToolsAction(_cropConstrainProportionsCheckbox); });

    _cropFlipHorizontalButton = makeButton(cropText("Flip Horizontal"));
    // The end of cropToolsAction reads this tag: 1 flips horizontally, anything else vertically.
    _cropFlipHorizontalButton->setProperty("platformTag", 1);
    _cropFlipHorizontalButton->setGeometry(10, 84, 104, 20);
    _cropFlipVerticalButton = makeButton(cropText("Flip Vertical"));
    _cropFlipVerticalButton->setProperty("platformTag", 2);
    _cropFlipVerticalButton->setGeometry(118, 84, 104, 20);

    _cropConstrainView = new QWidget(_cropTools);
    _cropConstrainView->setGeometry(0, 110, 230, 26);
    _cropPopup = new HUDPopUpButton(false, _cropConstrainView);
    _cropPopup->setGeometry(10, 2, 210, 20);
    // Each position is the item's tag, the index into the ratio table and the number stored in the
    // defaults. Inserting a title in the middle would change what stored numbers mean.
    const char* titles[]
        = { "Free", "6 x 4", "5 x 3", "4 x 3", "3 x 2", "7 x 5", "5 x 4", "16 x 9", "Square", "Custom" };
    for (qint64 index = FreeItem; index <= CustomItem; ++index)
        _cropPopup->addItemWithTitle(cropText(titles[index]), index);
    const auto separator = [this](qint64 tag) {
        auto* item = new QAction(_cropPopup);
        item->setSeparator(true);
        platform::setMenuItemTag(item, tag);
        _cropPopup->addItem(item);
    };
    separator(10);
    _cropPopup->addItemWithTitle(cropText("Constrain as portrait"), OrientationItem);
    separator(12);
    _cropPopup->addItemWithTitle(cropText("Tile"), TileItem);
    _cropPopup->setAction([this](QAction*) { cropToolsAction(_cropPopup); });

    _cropCustomView = new QWidget(_cropTools);
    _cropCustomView->setGeometry(0, 136, 230, 24);
    _cropCustomWidth = new HUDTextField(_cropCustomView);
    _cropCustomWidth->setGeometry(10, 2, 60, 20);
    auto* by = new HUDLabel(QStringLiteral("\u00D7"), _cropCustomView);
    by->setGeometry(74, 4, 12, 16);
    _cropCustomHeight = new HUDTextField(_cropCustomView);
    _cropCustomHeight->setGeometry(90, 2, 60, 20);
    for (HUDTextField* field : { _cropCustomWidth, _cropCustomHeight }) {
        _inspector.registerTextField(field, [this, field] { cropToolsAction(field); });
        // The second way to the same action besides the registered callback; it stays quiet while
        // the inspector says its timer caused the change.
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            if (!_inspector.textChangeInvokedByTimer())
                cropToolsAction(field);
        });
    }

    _cropCancelButton = makeButton(cropText("Cancel"));
    _cropOKButton = makeButton(cropText("OK"));
    layOutButtons();
}

// OK and Cancel stay at the panel's bottom as its height follows the window type.
void HUDCropPanel::layOutButtons()
{
    // The buttons are 20 high, which leaves 8 points below them: a panel 180 high puts them at
    // 152.
    const int y = _cropTools->height() - 28;
    _cropCancelButton->setGeometry(70, y, 70, 20);
    _cropOKButton->setGeometry(150, y, 70, 20);
}

bool HUDCropPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _cropTools && event->type() == QEvent::Resize)
        layOutButtons();
    // False lets the view handle the event as well; the filter only listens.
    return false;
}

RBInspectedCanvas* HUDCropPanel::canvas() const
{
    // Asked for anew at each use, so the panel follows the inspector's selection. The result can
    // be null, and callers check it.
    return _inspector.selectedGraphicView();
}

bool HUDCropPanel::maskIsShapeOrText() const
{
    const RBInspectedCanvas* view = canvas();
    return view && view->croppingWithShapeOrText();
}

qint64 HUDCropPanel::selectedCropItem() const
{
    return _cropPopup->selectedItem() ? platform::menuItemTag(_cropPopup->selectedItem()) : FreeItem;
}

void HUDCropPanel::selectCropItem(qint64 index)
{
    // A tag the pop-up lacks falls back to free. Callers that want the choice applied run
    // cropToolsAction afterwards.
    if (!_cropPopup->selectItemWithTag(index))
        _cropPopup->selectItemWithTag(FreeItem);
}

double HUDCropPanel::zoomValue() const
{
    return double(_cropZoomSlider->value()) / zoomStepsPerPoint;
}

void HUDCropPanel::setZoomValue(double width)
{
    // The slider holds whole hundredths of a point, so 150.504 becomes 15050 and reads back as
    // 150.5. A value outside the slider's range is clamped to it.
    _cropZoomSlider->setValue(int(std::lround(width * zoomStepsPerPoint)));
}

void HUDCropPanel::setSlidersEnabled(bool enabled)
{
    _cropZoomSlider->setEnabled(enabled);
    _cropRotateSlider->setEnabled(enabled);
}

void HUDCropPanel::fillCustomFields()
{
    const QSizeF ratio = storedCustomRatio();
    _cropCustomWidth->setText(numberText(ratio.width()));
    _cropCustomHeight->setText(numberText(ratio.height()));
}

// ---- Starting, refreshing and fitting ----

void HUDCropPanel::beginCrop()
{
    // The flag and the bullet icon that shows it are reset together, so the menu cannot claim a
    // swap that is off.
    _swapCropRatio = false;
    QAction* orientation = _cropPopup->itemWithTag(OrientationItem);
    orientation->setIcon(QIcon());
    const RBImage* image = canvas() ? canvas()->croppingImage() : nullptr;
    // A 600 by 400 picture is offered portrait; an upright, square or absent one is offered
    // landscape.
    const bool landscape = image && image->bounds().width() > image->bounds().height();
    orientation->setText(cropText(landscape ? "Constrain as portrait" : "Constrain as landscape"));
    // Kept because zooming changes the picture's width, and tiling later returns to this one.
    _origCropImageWidth = image ? image->bounds().width() : 0;
    // An earlier tiling may have left the sliders disabled, and the pop-up action run below would
    // take that as tiling still being on.
    setSlidersEnabled(true);
    _inspector.updateFromGraphicView(canvas());
    // A shape or text mask starts free. The stored choice survives, because cropToolsAction does
    // not save for such masks.
    selectCropItem(maskIsShapeOrText() ? FreeItem : storedCropType());
    fillCustomFields();
    cropToolsAction(_cropPopup);
}

void HUDCropPanel::updateCropTools()
{
    // 1. A picture crop shown again is cropped afresh.
    RBInspectedCanvas* view = canvas();
    const QList<RBGraphicRef>& selected = _inspector.selectedGraphics();
    if (view && selected.size() == 1 && selected.first()->isImageCrop())
        view->recrop();
    // 2-3.
    updateCropSliders();
    const bool shapeOrText = maskIsShapeOrText();
    const qint64 stored = storedCropType();
    selectCropItem(shapeOrText ? FreeItem : stored);
    // 4.
    qint64 type = 2;
    // Type 1 hides the constraint row, type 2 shows it and type 3 adds the custom fields. A shape
    // or text mask was set to free above, so a stored custom choice does not open the fields for
    // it.
    if (!_inspector.showsCropConstrainTools())
        type = 1;
    else if (stored == CustomItem && !shapeOrText)
        type = 3;
    setWindowHeightForCropType(type, false);
    // 5.
    fillCustomFields();
}

void HUDCropPanel::updateCropSliders()
{
    const RBInspectedCanvas* view = canvas();
    const RBImage* image = view ? view->croppingImage() : nullptr;
    const RBGraphic* mask = view ? view->croppingShape() : nullptr;
    // Without both a picture and a mask the controls keep what they last showed.
    if (!image || !mask)
        return;
    // 1. The smallest width at which the whole picture fits the mask, up to four times that.
    const double iw = image->bounds().width();
    const double ih = image->bounds().height();
    const double sw = mask->bounds().width();
    const double sh = mask->bounds().height();
    // Guards the divisions below; with an empty side the slider keeps its old range and value.
    if (ih > 0 && sw > 0 && sh > 0) {
        // The wider shape decides which side limits the fit. A 600 by 400 picture has a = 1.5; in
        // a 300 by 300 mask that exceeds 1, so the minimum width is 300 and the height becomes
        // 200. A 400 by 600 picture is limited by height instead: 300 * 0.667 = 200. At 90 or -90
        // degrees the picture's width runs along the mask's height, so the mask's sides trade
        // places.
        const double a = iw / ih;
        const double rotation = image->rotation();
        double minimum = 0;
        if (rotation == 90 || rotation == -90)
            minimum = a > sh / sw ? sh : sw * a;
        else
            minimum = a > sw / sh ? sw : sh * a;
        // The range must be set before the value, which the slider would otherwise clamp to the
        // old limits. A minimum of 300 points gives 30000 to 120000.
        _cropZoomSlider->setRange(
            int(std::lround(minimum * zoomStepsPerPoint)), int(std::lround(4 * minimum * zoomStepsPerPoint)));
        setZoomValue(iw);
    }
    // 2.
    double shown = image->rotation();
    // Brings the angle into the form the list uses: 270 shows as -90, while 180 stays.
    if (shown > 180)
        shown -= 360;
    _cropRotateSlider->setAngle(shown, 1);
    _cropRotateComboBox->setEditText(
        shown == 0 ? QStringLiteral("0") : numberText(shown) + QStringLiteral("\u00BA"));
    // 3.
    _cropConstrainProportionsCheckbox->setChecked(image->constrainProportions());
}

void HUDCropPanel::setWindowHeightForCropType(qint64 type, bool animate)
{
    HUDWindow* window = _inspector.hudWindow();
    const QRectF old = window->frame();
    const double height = windowHeightForCropType(type, old.height());
    // A height within the type's tolerance leaves the frame alone, but the rows below are still
    // shown or hidden.
    if (height != old.height()) {
        QRectF frame(old.topLeft(), QSizeF(_cropTools->width(), height));
        if (_inspector.inspectorMode() != HUDWindowController::StandaloneMode)
            frame = _inspector.constrainedWindowRect(frame);
        // The panel view is the window less its title bar. Resizing it also reaches eventFilter,
        // which moves OK and Cancel to the new bottom.
        _cropTools->resize(_cropTools->width(), int(height - HUDWindowController::titleBarHeight));
        window->setFrame(frame, animate);
    }
    _cropConstrainView->setVisible(type != 1);
    _cropCustomView->setVisible(type == 3);
    // Only growth moves the window back under the selection; shrinking leaves it in place.
    if (height > old.height())
        _inspector.centerWindowUnderSelectedGraphics();
}

// ---- Actions ----

void HUDCropPanel::customRatioChanged()
{
    RBInspectedCanvas* view = canvas();
    const std::optional<double> width = positiveSide(_cropCustomWidth->text());
    const std::optional<double> height = positiveSide(_cropCustomHeight->text());
    // Both sides must be valid even when only one was edited, as the ratio needs the pair.
    if (!width || !height) {
        // Refused: the stored ratio stays and shows again.
        platform::beep();
        fillCustomFields();
        return;
    }
    defaults().setObject(platform::stringFromSize(QSizeF(*width, *height)), RBCropConstraintCustomRatioKey);
    if (view)
        view->constrainCropProportionsToRatio(*width / *height);
    // A new ratio can change the mask's size, and with it the zoom range.
    updateCropSliders();
}

// Branches on the control that sent the action; without a canvas nothing happens. The pop-up's
// branch calls this method again for other controls and for itself, so the state it changes must
// be set before those calls.
void HUDCropPanel::cropToolsAction(QObject* sender)
{
    RBInspectedCanvas* view = canvas();
    if (!view || !sender)
        return;
    if (sender == _cropZoomSlider) {
        view->zoomCroppedImageToWidth(zoomValue());
        return;
    }
    if (sender == _cropRotateSlider) {
        double angle = 0;
        _cropRotateSlider->getAngle(&angle, nullptr);
        // The dial gives whole degrees, cut toward zero: 45.9 becomes 45 and -45.9 becomes -45.
        // The combo box below passes fractions on.
        view->rotateCroppedImageByDegrees(std::trunc(angle));
        updateCropSliders();
        return;
    }
    if (sender == _cropRotateComboBox) {
        view->rotateCroppedImageByDegrees(leadingNumber(_cropRotateComboBox->currentText()));
        updateCropSliders();
        return;
    }
    if (sender == _cropConstrainProportionsCheckbox) {
        view->constrainCropImageProportions(_cropConstrainProportionsCheckbox->isChecked());
        updateCropSliders();
        // The refresh has just clamped the picture's width to the slider's range; zooming to the
        // slider's value brings the picture to that width.
        view->zoomCroppedImageToWidth(zoomValue());
        return;
    }
    if (sender == _cropPopup) {
        const qint64 index = selectedCropItem();
        // 1.
        if (index >= FreeItem && index < CustomItem) {
            view->constrainCropProportionsToRatio(ratioForItem(index, _swapCropRatio));
        } else if (index == CustomItem) {
            // The custom ratio is used as typed, whatever the swap flag says: 6 by 4 gives 1.5.
            const QSizeF custom = storedCustomRatio();
            view->constrainCropProportionsToRatio(custom.width() / custom.height());
        }
        if (index == TileItem) {
            // 2. Back to the picture's own width, unturned, then tiled.
            view->zoomCroppedImageToWidth(_origCropImageWidth);
            _cropRotateSlider->setAngle(0, 1);
            // Setting the dial is followed by its own action, which hands the angle 0 to the
            // canvas.
            cropToolsAction(_cropRotateSlider);
            // The disabled zoom slider doubles as the mark that tiling is on; the next branch
            // tests it.
            setSlidersEnabled(false);
            view->tileCroppedImage(true);
            _cropPopup->itemWithTag(OrientationItem)->setIcon(QIcon());
            _swapCropRatio = false;
        } else if (!_cropZoomSlider->isEnabled()) {
            // 3. Tiling ends with any other choice.
            setSlidersEnabled(true);
            // Applies the slider's width to the picture again before tiling is switched off.
            cropToolsAction(_cropZoomSlider);
            view->tileCroppedImage(false);
        }
        if (index == OrientationItem) {
            // 4.
            _swapCropRatio = !_swapCropRatio;
            _cropPopup->itemWithTag(OrientationItem)
                ->setIcon(
                    _swapCropRatio ? QIcon(QPixmap::fromImage(
                        platform::ImageResources::sharedResources().imageNamed(QStringLiteral("MenuBullet"))))
                                   : QIcon());
            // Orientation is a toggle, not a ratio, so the selection returns to the last ratio
            // item and the action runs again with the new flag: 4 x 3 goes from 1.333 to 0.75.
            // This ends after one round, because _selectedCropType does not take the orientation
            // or tile item.
            selectCropItem(_selectedCropType);
            cropToolsAction(_cropPopup);
            updateCropSliders();
            return;
        }
        // 5.
        if (index != TileItem) {
            // Tiling is not recorded, so after it the orientation item returns to the ratio chosen
            // before, and a new crop starts from the stored one.
            _selectedCropType = index;
            if (!maskIsShapeOrText())
                defaults().setInteger(index, RBCropConstraintTypeKey);
        }
        // 6.
        qint64 type = 2;
        // Goes by the item just chosen, where updateCropTools goes by the stored one, so choosing
        // custom opens the fields even for a shape or text mask.
        if (!_inspector.showsCropConstrainTools())
            type = 1;
        else if (index == CustomItem)
            type = 3;
        setWindowHeightForCropType(type, true);
        updateCropSliders();
        return;
    }
    if (sender == _cropOKButton || sender == _cropCancelButton) {
        if (sender == _cropOKButton)
            view->finishCroppingImage();
        else
            view->cancelCrop();
        _inspector.updateFromGraphicView(view);
        return;
    }
    if (sender == _cropCustomWidth || sender == _cropCustomHeight) {
        // Either field submits both sides, since the ratio is read from the pair.
        customRatioChanged();
        return;
    }
    // The flip buttons.
    if (RBImage* image = view->croppingImage()) {
        // Any sender not handled above ends up here and flips the picture, so a new control needs
        // its own branch with a return before this point.
        if (sender->property("platformTag").toLongLong() == 1)
            image->flipHorizontally();
        else
            image->flipVertically();
    }
}
