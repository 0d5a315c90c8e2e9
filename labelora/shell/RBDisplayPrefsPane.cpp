/*
 * Connects the display preferences' controls to the user defaults. buildMainView creates the
 * controls and has to run before mainViewDidLoad, which fills them from the settings; willSelect
 * fills in the image quality. From then on each user action stores its setting at once, and all
 * but the inspector gap also post a notification, sent after the setting is written so that
 * receivers read the new value.
 */
#include "labelora/shell/RBDisplayPrefsPane.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/inspector/HUDSizePanel.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBLeadingNumber.h"
#include "labelora/output/RBPreferenceNotifications.h"
#include "labelora/shell/RBPrefsPaneSupport.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using rb_prefs::defaults;
using rb_prefs::text;

namespace {

// Both limits are themselves accepted by imageQualityAction.
constexpr qint64 minimumQuality = 10;
constexpr qint64 maximumQuality = 2400;

// Items of the sort pop-up and the "Contact Sort Field" each stores.
constexpr qint64 sortFieldOfItem[] = { 1, 0, 2, 3 };

} // namespace

RBDisplayPrefsPane::RBDisplayPrefsPane(QWidget* parent)
    : QKPreferencePane(parent)
{
}

const QList<qint64>& RBDisplayPrefsPane::hudGapTags()
{
    static const QList<qint64> tags { 0, 5, 10, 20, 30 };
    return tags;
}

void RBDisplayPrefsPane::buildMainView()
{
    _displayOrderControl = new QButtonGroup(this);
    auto* firstLast = new QRadioButton(text("First name first"), this);
    auto* lastFirst = new QRadioButton(text("Last name first"), this);
    // The ids carry meaning: 0 stands for a true "Display First Name First", and both loading and
    // displayOrderAction depend on it.
    _displayOrderControl->addButton(firstLast, 0);
    _displayOrderControl->addButton(lastFirst, 1);
    // The order of these items must match sortFieldOfItem, which turns an item's position into the
    // stored field.
    _sortOrderControl = rb_prefs::popup({ "First Name", "Last Name", "Company", "ZIP Code" }, this);
    // The position itself is stored as "Print Country", so reordering the items would change what
    // saved settings mean.
    _countryPopup = rb_prefs::popup({ "Never", "Always", "Only when different from mine" }, this);
    _hudGapPopup = new QComboBox(this);
    // The gap travels as the item's data, so hudGapAction need not parse the translated text.
    for (const qint64 tag : hudGapTags())
        _hudGapPopup->addItem(text(QStringLiteral("%d points")).replace(QLatin1String("%d"), QString::number(tag)), tag);
    _gridSpacingText = new QLineEdit(this);
    _gridSpacingUnitsText = new QLabel(this);
    _gridGuideSpacingText = new QLineEdit(this);
    _imageQualityBox = new QComboBox(this);
    _imageQualityBox->setEditable(true);
    for (const qint64 dpi : { 72, 150, 300 })
        _imageQualityBox->addItem(rb_prefs::dpiText(dpi));

    auto* spacing = new QHBoxLayout;
    spacing->addWidget(_gridSpacingText);
    spacing->addWidget(_gridSpacingUnitsText);
    auto* form = new QFormLayout(this);
    form->addRow(text("Display names:"), firstLast);
    form->addRow(QString(), lastFirst);
    form->addRow(text("Sort by:"), _sortOrderControl);
    form->addRow(text("Print country:"), _countryPopup);
    form->addRow(text("Grid spacing:"), spacing);
    form->addRow(text("Guides every:"), _gridGuideSpacingText);
    form->addRow(text("Inspector gap:"), _hudGapPopup);
    form->addRow(text("Image display quality:"), _imageQualityBox);

    // These signals come from the user's actions and not from setChecked, setCurrentIndex or
    // setText, so filling the controls in stores and posts nothing.
    connect(_displayOrderControl, &QButtonGroup::idClicked, this, [this] { displayOrderAction(); });
    connect(_sortOrderControl, &QComboBox::activated, this, [this] { sortOrderAction(); });
    connect(_countryPopup, &QComboBox::activated, this, [this] { countryPopupAction(); });
    connect(_gridSpacingText, &QLineEdit::editingFinished, this, [this] { gridSpacingAction(); });
    connect(_gridGuideSpacingText, &QLineEdit::editingFinished, this, [this] { gridGuideSpacingAction(); });
    connect(_hudGapPopup, &QComboBox::activated, this, [this] { hudGapAction(); });
    connect(_imageQualityBox, &QComboBox::activated, this, [this] { imageQualityAction(); });
    // The quality can be picked or typed, so two signals lead to the same action, and one change
    // may run it twice. The comparison with _currImageQuality there makes the second run harmless.
    connect(_imageQualityBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { imageQualityAction(); });
}

void RBDisplayPrefsPane::mainViewDidLoad()
{
    _displayOrderControl->button(defaults().boolForKey(QStringLiteral("Display First Name First")) ? 0 : 1)
        ->setChecked(true);
    const qint64 sortField = defaults().integerForKey(QStringLiteral("Contact Sort Field"));
    // Searches the table backwards: a stored 1 selects item 0, "First Name", and a stored 0
    // selects item 1. A value outside the table leaves the selection alone.
    for (int item = 0; item < 4; ++item)
        if (sortFieldOfItem[item] == sortField)
            _sortOrderControl->setCurrentIndex(item);
    const qint64 country = defaults().integerForKey(QStringLiteral("Print Country"));
    // A stored value without an item is ignored instead of clearing the selection.
    if (country >= 0 && country < _countryPopup->count())
        _countryPopup->setCurrentIndex(int(country));

    const qint64 units = defaults().integerForKey(QStringLiteral("Units Type"));
    const double spacing = defaults().doubleForKey(QStringLiteral("Grid Spacing"));
    // The setting is in points and the field in the user's unit. At 72 points to the unit, a
    // stored 18 shows as 0.25; gridSpacingAction multiplies by the same factor on the way back.
    _gridSpacingText->setText(platform::shortestNumberString(spacing / RBPointsPerUnit(units)));
    _gridSpacingUnitsText->setText(
        text(units == 0 ? QStringLiteral("inches") : units == 1 ? QStringLiteral("centimeters") : QStringLiteral("points")));
    _gridGuideSpacingText->setText(QString::number(defaults().integerForKey(QStringLiteral("Grid Guide Spacing"))));
    const int gapItem = _hudGapPopup->findData(defaults().integerForKey(QStringLiteral("Smart Inspector Window Gap")));
    // findData answers -1 for a gap that is not among hudGapTags, and setting that index would
    // clear the pop-up.
    if (gapItem >= 0)
        _hudGapPopup->setCurrentIndex(gapItem);
}

void RBDisplayPrefsPane::willSelect()
{
    // Read at each call and not just once at load, so a quality stored elsewhere in the meantime
    // is shown. It is also the value imageQualityAction compares with, so this has to run before
    // the user can edit the box.
    _currImageQuality = defaults().integerForKey(QStringLiteral("Image Quality"));
    _imageQualityBox->setEditText(rb_prefs::dpiText(_currImageQuality));
}

void RBDisplayPrefsPane::displayOrderAction()
{
    defaults().setBool(_displayOrderControl->checkedId() == 0, QStringLiteral("Display First Name First"));
    rb_prefs::post(RBDisplayOrderChanged, this);
}

void RBDisplayPrefsPane::sortOrderAction()
{
    const int item = _sortOrderControl->currentIndex();
    // Without a selected item the index is -1, which must not reach the table; 0 is stored then.
    defaults().setInteger(item >= 0 && item < 4 ? sortFieldOfItem[item] : 0, QStringLiteral("Contact Sort Field"));
    rb_prefs::post(RBSortOrderChanged, this);
}

void RBDisplayPrefsPane::countryPopupAction()
{
    defaults().setInteger(_countryPopup->currentIndex(), QStringLiteral("Print Country"));
    rb_prefs::post(RBSortOrderChanged, this);
}

void RBDisplayPrefsPane::gridSpacingAction()
{
    const qint64 units = defaults().integerForKey(QStringLiteral("Units Type"));
    // Converts the typed number to points: 0.5 at 72 points to the unit stores 36.
    defaults().setDouble(RBLeadingDouble(_gridSpacingText->text()) * RBPointsPerUnit(units), QStringLiteral("Grid Spacing"));
    rb_prefs::post(RBRefreshEditView, this);
}

void RBDisplayPrefsPane::gridGuideSpacingAction()
{
    defaults().setInteger(RBLeadingInteger(_gridGuideSpacingText->text()), QStringLiteral("Grid Guide Spacing"));
    rb_prefs::post(RBRefreshEditView, this);
}

void RBDisplayPrefsPane::hudGapAction()
{
    // Posts no notification; just the setting changes.
    defaults().setInteger(_hudGapPopup->currentData().toLongLong(), QStringLiteral("Smart Inspector Window Gap"));
}

// Takes a picked or typed resolution, stores it if it is in range and new, and rewrites the box in
// the usual form. The box holds texts made by dpiText, so RBLeadingInteger must be able to read
// the number back from them.
void RBDisplayPrefsPane::imageQualityAction()
{
    qint64 quality = RBLeadingInteger(_imageQualityBox->currentText());
    if (quality < minimumQuality || quality > maximumQuality) {
        // A number out of range, such as 5 or 3000, is dropped, and the stored quality goes back
        // into the box below.
        platform::beep();
        quality = defaults().integerForKey(QStringLiteral("Image Quality"));
    } else if (quality != _currImageQuality) {
        defaults().setInteger(quality, QStringLiteral("Image Quality"));
        // The global is set along with the default and before the posts, so receivers find the new
        // resolution in both.
        RBCurrentImageDPI = quality;
        rb_prefs::post(RBImageQualityChanged, this);
        rb_prefs::post(RBUpdateDpiPopup, this);
        // Updated before the alert: if that takes the focus from the field, editingFinished can
        // run this action again, which then finds nothing new and shows no second alert.
        _currImageQuality = quality;
        if (!defaults().boolForKey(QStringLiteral("DisableImageResolutionChangeAlert")))
            RBEditController::showImageResolutionChangeAlert(window());
    }
    // Reached on every path, so an unchanged number typed in another form is tidied too.
    _imageQualityBox->setEditText(rb_prefs::dpiText(quality));
}
